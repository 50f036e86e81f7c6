/*
 * Connects a combo box's key, focus and popup events to KeyComboRules and carries out what the
 * rules decide. Keys reach KeyDown from keyPressEvent while the list is closed and from
 * eventFilter while it is open; Return goes on to PressReturn. Selection changes pass through
 * OnChange, which confirms them only with the list closed, so an item reached in the open list can
 * still be undone by Esc. After Return or typed text the rules are told again whether the list is
 * open.
 */
#include "TKeyComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

KeyComboRules::Key RuleKey(int key) {
  switch (key) {
    case Qt::Key_Escape:
      return KeyComboRules::Key::Escape;
    case Qt::Key_PageUp:
      return KeyComboRules::Key::PageUp;
    case Qt::Key_PageDown:
      return KeyComboRules::Key::PageDown;
    case Qt::Key_Left:
      return KeyComboRules::Key::Left;
    case Qt::Key_Right:
      return KeyComboRules::Key::Right;
    case Qt::Key_Up:
      return KeyComboRules::Key::Up;
    case Qt::Key_Down:
      return KeyComboRules::Key::Down;
    default:
      return KeyComboRules::Key::Other;
  }
}

bool IsReturn(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

TKeyComboBox::TKeyComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, &TKeyComboBox::OnChange);
}

QWidget* TKeyComboBox::GetNextControl() const {
  // The search starts at the neighbour, so this box is not its own first candidate.
  return FindFocusTarget(next_, ChainDirection::Next);
}

QWidget* TKeyComboBox::GetPrevControl() const {
  return FindFocusTarget(prev_, ChainDirection::Prev);
}

bool TKeyComboBox::ListOpen() const { return view() && view()->isVisible(); }

void TKeyComboBox::showPopup() {
  QComboBox::showPopup();
  rules_.DroppedDown();
  // The list's own container filters its keys too; the filter installed last
  // sees them first, so ours is installed again after each opening.
  view()->removeEventFilter(this);
  view()->installEventFilter(this);
  // Connects once per view; a second connection would run the slot twice for a single row change.
  if (watchedList_ != view()) {
    watchedList_ = view();
    connect(view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { OnListRowChanged(current.row()); });
  }
}

// Moving inside the open list selects the item at once; Esc takes it back.
void TKeyComboBox::OnListRowChanged(int row) {
  // The open list makes OnChange leave the confirmed index alone, which is what lets Esc go back;
  // row -1 means no current row and is ignored.
  if (ListOpen() && row >= 0) setCurrentIndex(row);
}

void TKeyComboBox::OnChange(int index) {
  const bool open = ListOpen();
  rules_.Changed(open, index);
}

void TKeyComboBox::PressReturn() {
  // While the list is open its own row counts, which is -1 when the view has no current item.
  const int current = ListOpen() ? view()->currentIndex().row() : currentIndex();
  if (rules_.Return(current)) {
    setCurrentIndex(current);
    hidePopup();
  } else {
    showPopup();
  }
  rules_.AfterCharacter(ListOpen());
}

bool TKeyComboBox::KeyDown(QKeyEvent* event) {
  const bool open = ListOpen();
  const int current = open ? view()->currentIndex().row() : currentIndex();
  const KeyComboRules::Outcome outcome =
      rules_.KeyDown(RuleKey(event->key()), open, current, count());
  if (outcome.closeList) hidePopup();
  if (outcome.selectIndex >= 0) {
    // Asked again, since hidePopup may just have closed the list. In an open list the view's row
    // moves first, which already selects the item through OnListRowChanged; the setCurrentIndex
    // below then changes nothing.
    if (ListOpen())
      view()->setCurrentIndex(model()->index(outcome.selectIndex, modelColumn(), rootModelIndex()));
    setCurrentIndex(outcome.selectIndex);
  }
  QWidget* target = nullptr;
  if (outcome.focus == KeyComboRules::Focus::Next) target = GetNextControl();
  if (outcome.focus == KeyComboRules::Focus::Prev) target = GetPrevControl();
  // With no target the key is still consumed, so Up and Down leave a closed box's item as it is.
  if (target) target->setFocus(Qt::TabFocusReason);
  return outcome.consumed;
}

void TKeyComboBox::keyPressEvent(QKeyEvent* event) {
  if (KeyDown(event)) {
    event->accept();
    return;
  }
  if (IsReturn(event)) {
    PressReturn();
  } else {
    QComboBox::keyPressEvent(event);
    if (!event->text().isEmpty()) rules_.AfterCharacter(ListOpen());
  }
  // Characters stay with the combo box.
  if (!event->text().isEmpty() || IsReturn(event)) event->accept();
}

bool TKeyComboBox::eventFilter(QObject* watched, QEvent* event) {
  const bool listKey =
      watched == watchedList_ && ListOpen() &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride);
  if (listKey) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The list's container would close itself on Return and Esc before the
    // key arrives; taking the override makes the key come to us instead.
    if (event->type() == QEvent::ShortcutOverride) {
      if (!IsReturn(key) && key->key() != Qt::Key_Escape) return false;
      event->accept();
      return true;
    }
    if (KeyDown(key)) return true;
    if (IsReturn(key)) {
      PressReturn();
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

void TKeyComboBox::focusInEvent(QFocusEvent* event) {
  if (MovesBetweenControls(event)) rules_.Enter(currentIndex());
  QComboBox::focusInEvent(event);
}

void TKeyComboBox::focusOutEvent(QFocusEvent* event) {
  // The focus going into the open list does not leave the control.
  const QWidget* now = QApplication::focusWidget();
  // An open list lives in a popup window of its own, so equal windows mean the focus is inside it.
  const bool intoList = now && view() && now->window() == view()->window();
  if (MovesBetweenControls(event) && !intoList) hidePopup();
  QComboBox::focusOutEvent(event);
}
