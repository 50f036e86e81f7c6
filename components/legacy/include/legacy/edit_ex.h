// TEditEx: a text field with a caption label beside it. Typed text becomes
// the accepted text only when Return (or leaving the field without
// Validation) confirms it and OnTextChange does not refuse it; a refusal or
// Escape brings the accepted text back with a beep. Return, Up and Down move
// the focus as MoveFocusMode says.
#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>

#include "MoveFocusMode.h"
#include "TChildLabel.h"

namespace reefdesk {

class TEditEx : public QLineEdit {
 public:
  // (Sender, newValue, existingValue, Abort): Abort refuses the new text.
  using TTextChangeEvent = std::function<void(TEditEx&, const QString&, const QString&, bool&)>;

  explicit TEditEx(QWidget* parent = nullptr);
  ~TEditEx() override;

  TChildLabel* Label() const { return FLabel; }
  bool LabelPresent() const { return FLabelPresent; }
  void SetLabelPresent(bool present);

  bool Validation = true;
  bool AutoSelect = true;
  TMoveFocusMode MoveFocusMode = mfTabOrder;
  QWidget* NextControl() const { return FNext; }
  QWidget* PrevControl() const { return FPrev; }
  void SetNextControl(QWidget* control) { FNext = control; }
  void SetPrevControl(QWidget* control) { FPrev = control; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  TTextChangeEvent OnTextChange;
  // How a refusal is signalled to the user.
  std::function<void()> Beep;

  // Stored for the application; no behaviour here.
  int DataCode = -1;
  int DataIndex = -1;
  int VisibilityLevel = 10;

  // Sets the text and takes it as accepted.
  void SetText(const QString& text);
  QString AcceptedText() const { return FAccepted; }
  bool Modified() const { return FModified; }

  // Takes the typed text when OnTextChange allows it; otherwise restores.
  bool AcquireValue();
  // The accepted text again, with a beep, all selected.
  void RestoreValue();
  void FocusNextControl() { MoveFocus(true); }
  void FocusPrevControl() { MoveFocus(false); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool DoDataChange(const QString& newText, const QString& oldText);
  void MoveFocus(bool forward);
  void SetupInternalLabel();
  void FollowName(const QString& name);

  QPointer<TChildLabel> FLabel;
  bool FLabelPresent = true;
  QPointer<QWidget> FNext;
  QPointer<QWidget> FPrev;
  TAlignment FAlignment = taRightJustify;
  QString FAccepted;
  bool FModified = false;
  QString FName;
};

}  // namespace reefdesk
