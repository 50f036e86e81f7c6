#pragma once

#include <QFocusEvent>
#include <QWidget>

// A control that names the controls the focus moves to from it (with the
// arrow keys or Return). When a named control cannot take the focus, a search
// follows that control's own chain if it has one.
class FocusChainLink {
 public:
  virtual ~FocusChainLink() = default;
  virtual QWidget* NextControl() const = 0;
  virtual QWidget* PrevControl() const = 0;
};

enum class ChainDirection { Next, Prev };

// True when the widget is enabled, visible and accepts the focus.
bool CanTakeFocus(const QWidget* widget);

// The first control along the chain that starts at `reference` and can take
// the focus: `reference` itself, else, when it is a chain link, the search
// from its own next (previous) control. None when the chain ends, leads to a
// control that is no link, or comes back to a control already seen.
QWidget* FindFocusTarget(QWidget* reference, ChainDirection direction);

// True when a focus change moves between controls: not when a popup of the
// control itself opens, nor when another window comes to the front.
bool MovesBetweenControls(const QFocusEvent* event);
