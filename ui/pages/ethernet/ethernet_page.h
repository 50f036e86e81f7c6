// The Ethernet module's settings: the test e-mail's button and the label
// that shows while it is sent, and the progress of a write into the module's
// external memory.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "page.h"

namespace reefdesk {

class TUpdateProgressWindow;

class TEthernetPage : public TPage {
 public:
  explicit TEthernetPage(QWidget* parent = nullptr);

  QPushButton& ButtonTestMail() { return *FButtonTestMail; }
  QLabel& LabelTestMail() { return *FLabelTestMail; }
  QProgressBar& ProgressBarFileSystem() { return *FProgressBarFileSystem; }
  QLabel& LabelPosFileSystem() { return *FLabelPosFileSystem; }

  // The progress bar and its label at percent; the update window's progress
  // step, when one is given, advances by one.
  void ShowFileSystemProgress(int percent, TUpdateProgressWindow* window);

 private:
  QPushButton* FButtonTestMail;
  QLabel* FLabelTestMail;
  QProgressBar* FProgressBarFileSystem;
  QLabel* FLabelPosFileSystem;
};

}  // namespace reefdesk
