/*
 * Holds typed text as provisional until it is confirmed. FAccepted is the last confirmed value and
 * FModified marks user edits since; AcquireValue offers the text to OnTextChange and either
 * accepts it or goes back through RestoreValue. Return confirms and moves on, Esc restores, and
 * leaving the field with edits confirms or restores according to Validation.
 */
#include "legacy/edit_ex.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "FocusChain.h"

namespace reefdesk {

TEditEx::TEditEx(QWidget* parent) : QLineEdit(parent), Beep([] { QApplication::beep(); }) {
  resize(121, sizeHint().height());
  setAlignment(ToQtAlignment(FAlignment));
  SetupInternalLabel();
  connect(this, &QObject::objectNameChanged, this, &TEditEx::FollowName);
  // Every change the user makes (a paste, Delete) waits to be confirmed.
  connect(this, &QLineEdit::textEdited, this, [this] { FModified = true; });
}

// The label is a child of this field's parent, so Qt would not delete it along with the field.
TEditEx::~TEditEx() { delete FLabel; }

void TEditEx::SetupInternalLabel() {
  if (!FLabelPresent) {
    delete FLabel;
    return;
  }
  if (FLabel) return;
  FLabel = new TChildLabel(this);
  FLabel->SetCaption(objectName());
  FLabel->setVisible(isVisibleTo(parentWidget()));
}

void TEditEx::SetLabelPresent(bool present) {
  FLabelPresent = present;
  SetupInternalLabel();
}

void TEditEx::FollowName(const QString& name) {
  // The caption follows the name only while it is empty or still the old name: renaming Edit1 to
  // Edit2 changes EDIT1 but keeps Depth.
  if (FLabel &&
      (FLabel->Caption().isEmpty() || FLabel->Caption().compare(FName, Qt::CaseInsensitive) == 0))
    FLabel->SetCaption(name);
  FName = name;
}

void TEditEx::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  setAlignment(ToQtAlignment(alignment));
}

void TEditEx::SetText(const QString& text) {
  FAccepted = text;
  setText(text);
}

bool TEditEx::DoDataChange(const QString& newText, const QString& oldText) {
  bool abort = false;
  if (OnTextChange) OnTextChange(*this, newText, oldText, abort);
  return !abort;
}

bool TEditEx::AcquireValue() {
  if (!DoDataChange(text(), FAccepted)) {
    RestoreValue();
    return false;
  }
  // Read again, since the handler may have changed the text itself.
  FAccepted = text();
  FModified = false;
  selectAll();
  return true;
}

void TEditEx::RestoreValue() {
  setText(FAccepted);
  FModified = false;
  if (Beep) Beep();
  selectAll();
}

void TEditEx::MoveFocus(bool forward) {
  QWidget* named = forward ? FNext : FPrev;
  switch (FocusStepFor(MoveFocusMode, named)) {
    case TFocusStep::Stay:
      return;
    case TFocusStep::Named:
      named->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    case TFocusStep::TabOrder:
      focusNextPrevChild(forward);
      return;
  }
}

void TEditEx::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      if (AcquireValue()) FocusNextControl();
      return;
    case Qt::Key_Escape:
      RestoreValue();
      QLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (MoveFocusMode == mfNone) break;
      event->accept();
      // With Validation on, the edit is not confirmed here, and focusOutEvent restores the old
      // value when the focus leaves. With it off, a refused value keeps the focus in the field.
      if (!Validation && FModified && !AcquireValue()) return;
      MoveFocus(event->key() == Qt::Key_Down);
      return;
    default:
      break;
  }
  QLineEdit::keyPressEvent(event);
}

void TEditEx::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (AutoSelect && MovesBetweenControls(event)) selectAll();
}

void TEditEx::focusOutEvent(QFocusEvent* event) {
  // A context menu opening must not settle a half-typed value.
  if (FModified && MovesBetweenControls(event)) {
    if (Validation)
      RestoreValue();
    else
      AcquireValue();
  }
  QLineEdit::focusOutEvent(event);
}

}  // namespace reefdesk
