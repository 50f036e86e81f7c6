/*
 * Edits a number in a QLineEdit that the user can also move and resize with the mouse. The text is
 * what is being typed, while FLastValue holds the last accepted number; Show sets both, and Escape
 * or unreadable text falls back on FLastValue. Typed characters are filtered through FRules, and
 * Return or a change of focus brings the text into its final form. For the mouse, HoverZone picks
 * FZone before the button goes down, the press fixes FReference, and Drag then works from both.
 */
#include "legacy/kry_labeled_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "FocusChain.h"
#include "NumberText.h"
#include "TypedKey.h"
#include "datamodel/transformations.h"

namespace reefdesk {

namespace {

// The grid that moves snap to.
constexpr int kMoveGrid = 10;

bool IsReturn(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

TKryLabeledEdit::TKryLabeledEdit(QWidget* parent) : QLineEdit(parent) {
  FLabel = new TChildLabel(this);
  FLabel->SetLabelPosition(lpAbove);
  FLabel->SetLabelSpacing(3);
  setText(QStringLiteral("0"));
  // The grips show their cursors as the mouse passes over them.
  setMouseTracking(true);
  FReference = pos();
}

TKryLabeledEdit::~TKryLabeledEdit() { delete FLabel; }

double TKryLabeledEdit::GetLimit(int which) const {
  return which == 1 ? FRules.MaxValue : FRules.MinValue;
}

void TKryLabeledEdit::SetLimit(int which, double x) {
  if (which == 1 && x >= FRules.MinValue) FRules.MaxValue = x;
  if (which == 2 && x <= FRules.MaxValue) FRules.MinValue = x;
}

void TKryLabeledEdit::Show(const QString& text, double value) {
  setText(text);
  FLastValue = value;
}

// Returns the limit that x breaks, or nothing when x is in range. Two zeros mean no range at all;
// with 0 and 10, an x of 12 gives 10.
std::optional<double> TKryLabeledEdit::LimitBeyond(double x) const {
  if (FRules.MinValue == 0 && FRules.MaxValue == 0) return std::nullopt;
  if (x < FRules.MinValue) return FRules.MinValue;
  if (x > FRules.MaxValue) return FRules.MaxValue;
  return std::nullopt;
}

void TKryLabeledEdit::SetDouble(double x) {
  // A limit is shown exactly as set, without rounding to a multiple of the step.
  if (const std::optional<double> limit = LimitBeyond(x)) {
    Show(FloatToText(*limit, UserDecimalSeparator()), *limit);
    return;
  }
  x = FRules.NearestMultiple(x);
  Show(FloatToText(x, UserDecimalSeparator()), x);
}

double TKryLabeledEdit::GetDouble() const {
  double x = TextToFloat(text(), UserDecimalSeparator()).value_or(FLastValue);
  // A lower limit of 0 is no limit here: the edit reads negative numbers
  // below it as they stand.
  if (x > FRules.MaxValue && (FRules.MaxValue != 0 || FRules.MinValue != 0)) x = FRules.MaxValue;
  if (x < FRules.MinValue && FRules.MinValue != 0) x = FRules.MinValue;
  return FRules.NearestMultiple(x);
}

void TKryLabeledEdit::SetInt(int n) {
  if (const std::optional<double> limit = LimitBeyond(n)) {
    Show(FloatToText(*limit, UserDecimalSeparator()), *limit);
    return;
  }
  Show(QString::number(n), n);
}

int TKryLabeledEdit::GetInt() {
  bool ok = false;
  int n = text().trimmed().toInt(&ok);
  // Text such as "2.5" is no integer, so the last value stands in, cut to a whole number.
  if (!ok) n = TruncateTowardZero(FLastValue);
  const bool bothLimits = FRules.MinValue != 0 && FRules.MaxValue != 0;
  if (bothLimits && (n > FRules.MaxValue || n < FRules.MinValue))
    SetInt(TruncateTowardZero(n > FRules.MaxValue ? FRules.MaxValue : FRules.MinValue));
  if (FRules.Precision != 0)
    SetInt(TruncateTowardZero(std::trunc(n / FRules.Precision) * FRules.Precision));
  return n;
}

void TKryLabeledEdit::SetResizingDistance(int border) {
  // A negative border, or one that reaches the shorter side, is ignored and the old one stays.
  if (border < 0 || border >= std::min(width(), height())) return;
  FResizingBorder = border;
}

void TKryLabeledEdit::SetLockControl(bool lock) {
  FDragging = false;
  FLockControl = lock;
  setCursor(Qt::ArrowCursor);
}

bool TKryLabeledEdit::TakesCharacter(QChar typed) const {
  const QChar separator = UserDecimalSeparator();
  // Decimals only when the step itself has some; no step allows none.
  if (typed == separator && !FloatToText(FRules.Precision, separator).contains(separator))
    return false;
  // With a selection, the typed character replaces it and lands at its start, not at the cursor.
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  return !FRules.FilterCharacter(typed, text(), start, selectedText(), separator, QChar()).isNull();
}

void TKryLabeledEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      SetDouble(FLastValue);
      selectAll();
      QLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      event->accept();
      focusNextPrevChild(event->key() == Qt::Key_Down);
      return;
    default:
      break;
  }
  if (IsReturn(event)) {
    const double value = GetDouble();
    // Shown before the base class sees the key, so handlers of returnPressed already read the
    // final text. FLastValue is also up to date before the focus moves, so focusOutEvent keeps
    // this value.
    Show(FloatToText(value, UserDecimalSeparator()), value);
    QLineEdit::keyPressEvent(event);
    focusNextPrevChild(true);
    return;
  }
  const QChar typed = TypedCharacter(event);
  if (typed.isNull()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Accepted even when the character is refused, so that the key does not travel on to the parent
  // widget.
  event->accept();
  if (TakesCharacter(typed)) QLineEdit::keyPressEvent(event);
}

void TKryLabeledEdit::focusInEvent(QFocusEvent* event) {
  if (MovesBetweenControls(event)) {
    // Takes a readable text found on entry as the value that Escape goes back to.
    if (const std::optional<double> parsed = TextToFloat(text(), UserDecimalSeparator()))
      FLastValue = *parsed;
    SetDouble(FLastValue);
  }
  QLineEdit::focusInEvent(event);
}

void TKryLabeledEdit::focusOutEvent(QFocusEvent* event) {
  if (MovesBetweenControls(event)) {
    // Typing not confirmed with Return is dropped while validating.
    if (Validation) {
      // With 5 accepted and 8 typed, leaving the edit shows 5 here; the other branch shows 8 as
      // far as the rules allow it.
      SetDouble(FLastValue);
    } else {
      const double value = GetDouble();
      Show(FloatToText(value, UserDecimalSeparator()), value);
    }
  }
  QLineEdit::focusOutEvent(event);
}

void TKryLabeledEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !FLockControl &&
      ResizingMode.testFlag(TResizingKind::raMove)) {
    FReference = event->position().toPoint();
    FDragging = true;
    // HoverZone leaves the zone at rzNone over the middle even when moving is allowed; the press
    // turns that into a move.
    if (FZone == rzNone) {
      FZone = rzMove;
      setCursor(Qt::SizeAllCursor);
    }
  }
  QLineEdit::mousePressEvent(event);
}

void TKryLabeledEdit::mouseReleaseEvent(QMouseEvent* event) {
  FZone = rzNone;
  FDragging = false;
  setCursor(Qt::ArrowCursor);
  QLineEdit::mouseReleaseEvent(event);
}

void TKryLabeledEdit::mouseMoveEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  if (FDragging)
    Drag(position);
  else if (!FLockControl)
    HoverZone(position);
  QLineEdit::mouseMoveEvent(event);
}

void TKryLabeledEdit::HoverZone(QPoint position) {
  const int b = FResizingBorder;
  const int x = position.x();
  const int y = position.y();
  const bool left = x < b;
  const bool right = x > width() - b;
  const bool top = y < b;
  const bool bottom = y > height() - b;
  FZone = rzNone;
  Qt::CursorShape cursor = Qt::ArrowCursor;
  // The corner squares take no grip.
  const bool neutralCorner =
      ResizingMode.testFlag(TResizingKind::raCorner) && (left || right) && (top || bottom);
  if (neutralCorner) {
    cursor = Qt::ArrowCursor;
  } else if (ResizingMode.testFlag(TResizingKind::raHorizontal) && (left || right)) {
    FZone = left ? rzLeft : rzRight;
    cursor = Qt::SizeHorCursor;
  } else if (ResizingMode.testFlag(TResizingKind::raVertical) && (top || bottom)) {
    FZone = top ? rzTop : rzBottom;
    cursor = Qt::SizeVerCursor;
  } else if (ResizingMode.testFlag(TResizingKind::raMove)) {
    cursor = Qt::SizeAllCursor;
  }
  setCursor(cursor);
}

void TKryLabeledEdit::Drag(QPoint position) {
  const int dx = position.x() - FReference.x();
  const int dy = position.y() - FReference.y();
  if (FZone == rzMove) {
    move(std::max(0, TruncateToGrid(x() + dx, kMoveGrid)),
         std::max(0, TruncateToGrid(y() + dy, kMoveGrid)));
    return;
  }
  QRect bounds = geometry();
  // Positions are relative to the widget. Pulling the top or left edge moves the origin along, so
  // FReference stays valid; pulling the bottom or right edge leaves the origin in place, so the
  // reference must follow the mouse or the same distance would be added again at the next move.
  if (ZoneMovesTop(FZone)) bounds.setTop(bounds.top() + dy);
  if (ZoneMovesBottom(FZone)) {
    bounds.setHeight(bounds.height() + dy);
    FReference.setY(position.y());
  }
  if (ZoneMovesLeft(FZone)) bounds.setLeft(bounds.left() + dx);
  if (ZoneMovesRight(FZone)) {
    bounds.setWidth(bounds.width() + dx);
    FReference.setX(position.x());
  }
  setGeometry(bounds);
}

}  // namespace reefdesk
