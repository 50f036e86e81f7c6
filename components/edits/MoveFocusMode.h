#pragma once

class QWidget;

// Where Return, Up and Down move the focus from a numeric edit: nowhere,
// along the tab order, or to the controls the edit names.
enum TMoveFocusMode { mfNone, mfTabOrder, mfSelected };

// What one focus move does: nothing, give the focus to the named control, or
// step along the tab order. mfSelected without a named control stays; with
// one that cannot take the focus it falls back on the tab order.
enum class TFocusStep { Stay, Named, TabOrder };
TFocusStep FocusStepFor(TMoveFocusMode mode, const QWidget* named);
