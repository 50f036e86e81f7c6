// What the programme dialogs of the power units share: the data module they
// read and write, their captions applied at construction, OK and Cancel
// buttons, and the refusal box that keeps a dialog open.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QPushButton>
#include <initializer_list>
#include <vector>

#include "caption_table.h"
#include "page_messages.h"

namespace reefdesk {

class THydroDataModule;

class TProgrammeDialog : public QDialog {
  Q_OBJECT

 public:
  QPushButton& ButtonOk() const { return *FOk; }
  QPushButton& ButtonCancel() const { return *FCancel; }
  // Hides the daily window's labels and pickers while the whole day is
  // checked.
  void CheckGiornoInteroClick();

 protected:
  // name: the form's design name.
  TProgrammeDialog(QWidget* owner, THydroDataModule& module, const char* name);
  // Puts the buttons below the rows of the layout and writes the captions.
  void Finish(const TCaptionTable& captions);
  // The whole-day box and the controls of the daily window it hides.
  void SetWindowControls(QCheckBox& wholeDay, std::initializer_list<QWidget*> window);
  // The OK button's work: true accepts the dialog.
  virtual bool AcceptInput() = 0;

  // A named child of the dialog.
  template <typename T>
  T* Make(const char* name) {
    auto* child = new T(this);
    child->setObjectName(QString::fromLatin1(name));
    return child;
  }

  THydroDataModule& FModule;
  QGridLayout* FLayout;
  TPageMessages Messages() const;

 private:
  QPushButton* FOk;
  QPushButton* FCancel;
  QCheckBox* FWholeDay = nullptr;
  std::vector<QWidget*> FWindow;
};

}  // namespace reefdesk
