#include "ethernet_page.h"

#include "update_progress_window.h"

namespace reefdesk {

TEthernetPage::TEthernetPage(QWidget* parent)
    : TPage(QStringLiteral("TabEthernet"), parent),
      FButtonTestMail(MakeNamed<QPushButton>("ButtonTestMail", this)),
      FLabelTestMail(MakeNamed<QLabel>("LabelTestMail", this)),
      FProgressBarFileSystem(MakeNamed<QProgressBar>("ProgressBarFileSystem", this)),
      FLabelPosFileSystem(MakeNamed<QLabel>("LabelPosFileSystem", this)) {
  FLabelTestMail->hide();
  FProgressBarFileSystem->setRange(0, 100);
}

void TEthernetPage::ShowFileSystemProgress(int percent, TUpdateProgressWindow* window) {
  FProgressBarFileSystem->setValue(percent);
  FLabelPosFileSystem->setText(QString::number(FProgressBarFileSystem->value()) +
                               QStringLiteral(" %"));
  if (window) window->OnProgress(1, 1);
}

}  // namespace reefdesk
