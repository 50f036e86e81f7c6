// TFormModMappa: the dialog in which the user gives one number and how the
// map and vector editors apply it to the selected cells (as the new value,
// added to each, or as a percentage change). It can be bound to a variable
// of the caller, which receives the number, with the mode, when the user
// confirms with OK; a cancelled dialog changes nothing.
#pragma once

#include <QDialog>

class QLineEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace reefdesk {

enum ModifyMode : unsigned char { mmAbsolute = 0, mmRelative = 1, mmPercent = 2 };

class TFormModMappa : public QDialog {
 public:
  // A real number, bound to nothing.
  explicit TFormModMappa(QWidget* owner);
  // A whole number, bound to the caller's variable and mode.
  TFormModMappa(QWidget* owner, int* value, ModifyMode* mode);
  // A real number, bound to the caller's variable and mode.
  TFormModMappa(QWidget* owner, double* value, ModifyMode* mode);

  int GetInt() const;  // 0 when the text is no whole number
  void SetInt(int value);
  double GetDouble() const;  // 0 when the text is no number
  void SetDouble(double value);

  // The chosen mode, once the dialog was confirmed.
  ModifyMode Mode = mmAbsolute;

  QLineEdit* EditValore = nullptr;
  QGroupBox* GroupModalita = nullptr;
  QRadioButton* ModeItems[3] = {};
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonAnnulla = nullptr;

  // The index of the checked mode item, and checking one by index.
  int ItemIndex() const;
  void SetItemIndex(int index);

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void ShowInitial(const QString& text, ModifyMode mode);

  bool FFloatMode = true;
  int* FBoundInt = nullptr;
  double* FBoundDouble = nullptr;
  ModifyMode* FBoundMode = nullptr;
};

}  // namespace reefdesk
