#pragma once

#include "FocusChain.h"
#include "KeyComboRules.h"

#include <QComboBox>
#include <QPointer>

// A drop-down list driven from the keyboard (rules in KeyComboRules): Return
// opens the list and confirms, Esc restores the confirmed choice, Up and Down
// wrap around inside the open list and follow the focus chain when it is
// closed.
class TKeyComboBox : public QComboBox, public FocusChainLink {
  Q_OBJECT

 public:
  explicit TKeyComboBox(QWidget* parent = nullptr);

  // The first control along the chain that can take the focus, or none.
  QWidget* GetNextControl() const;
  QWidget* GetPrevControl() const;
  QWidget* NextControl() const override { return next_; }
  QWidget* PrevControl() const override { return prev_; }
  void SetNextControl(QWidget* control) { next_ = control; }
  void SetPrevControl(QWidget* control) { prev_ = control; }

  int ConfirmedIndex() const { return rules_.ConfirmedIndex(); }

  // Stored for the pages; no behaviour here.
  int DataCode = -1;
  int DataIndex = -1;
  bool MoveFocus = true;
  int VisibilityLevel = 90;

  void showPopup() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ListOpen() const;
  // Applies the rules to a key; true when the key was consumed.
  bool KeyDown(QKeyEvent* event);
  void PressReturn();
  void OnChange(int index);
  void OnListRowChanged(int row);

  KeyComboRules rules_;
  QPointer<QWidget> next_;
  QPointer<QWidget> prev_;
  QPointer<QObject> watchedList_;
};
