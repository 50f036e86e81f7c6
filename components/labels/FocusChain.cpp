/*
 * Decides which control takes the focus when controls name their neighbours and some of these are
 * disabled or hidden, and which focus events mean a real move.
 */
#include "FocusChain.h"

#include <QSet>

bool CanTakeFocus(const QWidget* widget) {
  return widget && widget->isEnabled() && widget->isVisible() &&
         widget->focusPolicy() != Qt::NoFocus;
}

QWidget* FindFocusTarget(QWidget* reference, ChainDirection direction) {
  QSet<QWidget*> seen;
  while (reference && !seen.contains(reference)) {
    if (CanTakeFocus(reference)) return reference;
    // Two disabled controls naming each other end the loop with null.
    seen.insert(reference);
    const auto* link = dynamic_cast<const FocusChainLink*>(reference);
    if (!link) return nullptr;
    reference = direction == ChainDirection::Next ? link->NextControl() : link->PrevControl();
  }
  return nullptr;
}

bool MovesBetweenControls(const QFocusEvent* event) {
  return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
}
