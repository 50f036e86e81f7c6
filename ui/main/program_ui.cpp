/*
 * Carries out the user-interface service with Qt: it translates the program's own icon, button and
 * cursor values, runs dialogs modally and translates the answer back. It keeps no state of its
 * own. The message and dialog calls block their caller, yet events go on being handled meanwhile.
 */
#include "program_ui.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include "form_connetti.h"
#include "hour_glass.h"

namespace reefdesk {

namespace {

QMessageBox::Icon BoxIcon(TMessageIcon icon) {
  switch (icon) {
    case TMessageIcon::Error:
      return QMessageBox::Critical;
    case TMessageIcon::Warning:
      return QMessageBox::Warning;
    case TMessageIcon::Information:
      return QMessageBox::Information;
    case TMessageIcon::Question:
      return QMessageBox::Question;
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(TMessageButtons buttons) {
  switch (buttons) {
    case TMessageButtons::Ok:
      return QMessageBox::Ok;
    case TMessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case TMessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case TMessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

}  // namespace

TMessageResult TProgramUi::ShowMessage(const QString& text, const QString& caption,
                                       TMessageIcon icon, TMessageButtons buttons) {
  // With no active window the parent is null, and the box stands on its own.
  QMessageBox box(BoxIcon(icon), caption, text, BoxButtons(buttons), QApplication::activeWindow());
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TMessageResult::Yes;
    case QMessageBox::No:
      return TMessageResult::No;
    case QMessageBox::Cancel:
      return TMessageResult::Cancel;
    default:
      return TMessageResult::Ok;
  }
}

int TProgramUi::RunModal(QDialog& dialog) { return dialog.exec(); }

void TProgramUi::SetScreenCursor(TScreenCursor cursor) {
  if (cursor == TScreenCursor::HourGlass) {
    // The qualification is needed: inside the class the member of the same name hides the free
    // function.
    reefdesk::SetScreenCursor(Qt::WaitCursor);
  } else {
    SetDefaultScreenCursor();
  }
}

std::unique_ptr<TWaitWindow> TProgramUi::ShowWaitWindow(const QString& caption,
                                                        const QString& label) {
  // The caller owns the window, which lasts as long as the returned pointer.
  return std::make_unique<TFormConnetti>(caption, label);
}

// Timers and input handlers may run inside this call, so the caller must be ready to be
// re-entered.
void TProgramUi::ProcessMessages() { QApplication::processEvents(); }

}  // namespace reefdesk
