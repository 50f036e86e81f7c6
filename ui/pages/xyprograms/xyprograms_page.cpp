#include "xyprograms_page.h"

#include <QHBoxLayout>

namespace reefdesk {

TXYProgramPage::TXYProgramPage(QWidget* parent)
    : TPage(QStringLiteral("TabProgrammiXY"), parent),
      FListBoxProgrammiXY(MakeNamed<QListWidget>("ListBoxProgrammiXY", this)),
      FPanelProgrammaComplesso(MakeNamed<QWidget>("PanelProgrammaComplesso", this)) {
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(FListBoxProgrammiXY);
  layout->addWidget(FPanelProgrammaComplesso, 1);
}

void TXYProgramPage::ReloadKeepingSelection() {
  const int selected = FListBoxProgrammiXY->currentRow();
  TabProgrammiXYShow();
  if (selected < FListBoxProgrammiXY->count()) FListBoxProgrammiXY->setCurrentRow(selected);
  ListBoxProgrammiXYClick();
}

void TXYProgramPage::TabProgrammiXYShow() {}

void TXYProgramPage::ListBoxProgrammiXYClick() {}

}  // namespace reefdesk
