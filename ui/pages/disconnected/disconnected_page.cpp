/*
 * Fills the page edge to edge with one scaled picture label, whose ignored size policy keeps the
 * picture's own size from constraining the layout.
 */
#include "disconnected_page.h"

#include <QVBoxLayout>

namespace reefdesk {

TDisconnectedPage::TDisconnectedPage(QWidget* parent)
    : TPage(QStringLiteral("TabDisconnesso"), parent),
      FImageBk(MakeNamed<QLabel>("ImageBk", this)) {
  FImageBk->setScaledContents(true);
  FImageBk->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FImageBk);
}

}  // namespace reefdesk
