// A save dialog for binary files that also asks for a range of addresses,
// in two numeric fields below the file list.
#pragma once

#include <QFileDialog>

class QSpinBox;

namespace reefdesk {

class TSaveDialogBin : public QFileDialog {
  Q_OBJECT
 public:
  explicit TSaveDialogBin(QWidget* parent = nullptr);

  // The range's ends, preset in the fields when the dialog shows and taken
  // back from them when it closes; both fields take 1 to MaxAddress.
  int FromAddress = 0;
  int ToAddress = 0;
  int MaxAddress = 0;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QSpinBox* FFromEdit;
  QSpinBox* FToEdit;
};

}  // namespace reefdesk
