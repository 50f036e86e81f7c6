// The frame both language dialogs share: a caption, a label over a list of
// languages, and an OK button that accepts.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TTranslator;

namespace reefdesk {

class TLanguageListDialog : public QDialog {
 public:
  // Object names of the dialog, its label and its list, and the text
  // numbers of the caption and the label.
  struct TDesign {
    const char* Name;
    int Caption;
    const char* LabelName;
    int Label;
    const char* ListName;
  };

 protected:
  TLanguageListDialog(const TTranslator& translator, const TDesign& design, QWidget* parent);

  QLabel* FLabel;
  QListWidget* FList;
  QPushButton* FOk;
};

}  // namespace reefdesk
