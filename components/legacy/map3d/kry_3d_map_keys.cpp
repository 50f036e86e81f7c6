// The keys of the 3-D map: the arrows and the Ctrl edits first, as a key
// goes down, then the character it types. The view's own key handling
// replaces the inherited one.
#include <QKeyEvent>

#include "legacy/kry_3d_map.h"
#include "legacy/kry_matrix.h"
#include "legacy/map_edits.h"

namespace reefdesk {

namespace {

// The key code that runs OnCustumUnrise with Ctrl.
constexpr int kUnriseKey = 2;

std::optional<TMapArrow> ArrowOf(int key) {
  switch (key) {
    case Qt::Key_Left:
      return TMapArrow::Left;
    case Qt::Key_Up:
      return TMapArrow::Up;
    case Qt::Key_Right:
      return TMapArrow::Right;
    case Qt::Key_Down:
      return TMapArrow::Down;
    default:
      return std::nullopt;
  }
}

}  // namespace

void TKry3DMap::keyPressEvent(QKeyEvent* event) {
  event->accept();
  KeyDown(*event);
  KeyPress(*event);
}

void TKry3DMap::KeyDown(QKeyEvent& event) {
  TKryMatrix* matrix = Data();
  if (matrix == nullptr) return;
  if (event.modifiers().testFlag(Qt::ControlModifier)) {
    CtrlEdit(event.key());
  } else if (const auto arrow = ArrowOf(event.key())) {
    FView.Arrow(*arrow, event.modifiers().testFlag(Qt::ShiftModifier), FColumns, FRows);
  }
  RefreshSelection();
  DrawScene();
}

void TKry3DMap::CtrlEdit(int key) {
  TKryMatrix* matrix = Data();
  const TMapSelection selection = Selection();
  if (key == kUnriseKey) {
    if (OnCustumUnrise) OnCustumUnrise(*this, matrix, selection);
    return;
  }
  if (key != Qt::Key_Up && key != Qt::Key_Down) return;
  const bool raise = key == Qt::Key_Up;
  const bool single = selection.Left == selection.Right && selection.Top == selection.Bottom;
  if (!single || EditMode == TEditMode::emSingle) {
    MapStepSelection(Elements(true), selection, raise ? 1 : -1);
  } else if (EditMode == TEditMode::emMultiple) {
    if (raise)
      MapBump(Elements(false), selection.Top - 1, selection.Left - 1);
    else
      MapDent(Elements(false), selection.Top - 1, selection.Left - 1);
  } else if (raise && OnCustumRise) {
    OnCustumRise(*this, matrix, selection);
  }
}

void TKry3DMap::KeyPress(const QKeyEvent& event) {
  // With Ctrl a key types a control character, which names no command.
  if (event.modifiers().testFlag(Qt::ControlModifier)) return;
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
    EnterPress();
  } else {
    const QString text = event.text();
    if (text.size() == 1 && text[0].unicode() < 0x80)
      FView.CommandKey(static_cast<char>(text[0].unicode()));
  }
  DrawScene();
}

}  // namespace reefdesk
