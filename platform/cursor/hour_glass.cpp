/*
 * Sets the cursor through Qt's override stack, pushing an entry only when the stack is empty and
 * otherwise replacing the top one.
 */
#include "hour_glass.h"

#include <QApplication>
#include <QCursor>

namespace reefdesk {

void SetScreenCursor(Qt::CursorShape shape) {
  if (QApplication::overrideCursor() != nullptr) {
    QApplication::changeOverrideCursor(QCursor(shape));
  } else {
    QApplication::setOverrideCursor(QCursor(shape));
  }
}

void SetDefaultScreenCursor() {
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

Qt::CursorShape ScreenCursor() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
}

THourGlass::THourGlass() { SetScreenCursor(Qt::WaitCursor); }

// Clears the whole stack, so the end of an inner guard also ends the hour-glass of an outer one.
THourGlass::~THourGlass() { SetDefaultScreenCursor(); }

}  // namespace reefdesk
