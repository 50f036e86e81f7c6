/*
 * Decides from the mode and the named control what a focus move does; the control is examined only
 * under mfSelected.
 */
#include "MoveFocusMode.h"

#include "FocusChain.h"

TFocusStep FocusStepFor(TMoveFocusMode mode, const QWidget* named) {
  switch (mode) {
    case mfNone:
      return TFocusStep::Stay;
    case mfSelected:
      if (named == nullptr) return TFocusStep::Stay;
      return CanTakeFocus(named) ? TFocusStep::Named : TFocusStep::TabOrder;
    case mfTabOrder:
      break;
  }
  return TFocusStep::TabOrder;
}
