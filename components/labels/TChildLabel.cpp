/*
 * Keeps a caption label next to a control by filtering the control's events and taking position,
 * parent, visibility and enabled state from it. Changes of side, spacing, alignment or caption and
 * the control's own moves end in Place, which works from the label's current size, so the size
 * must be settled before it runs. The control is held weakly: once it is gone, placing does
 * nothing.
 */
#include "TChildLabel.h"

#include "FocusChain.h"

#include <QEvent>
#include <QMouseEvent>

TChildLabel::TChildLabel(QWidget* owner)
    : QLabel(owner ? owner->parentWidget() : nullptr), owner_(owner) {
  setObjectName(QStringLiteral("ChildLabel"));
  setAlignment(ToQtAlignment(alignment_));
  if (owner) {
    setText(owner->objectName());
    setEnabled(owner->isEnabled());
    owner->installEventFilter(this);
  }
  Update();
  FollowVisibility();
}

void TChildLabel::SetLabelPosition(TLabelPosition position) {
  if (!owner_) return;
  position_ = position;
  Place();
}

void TChildLabel::SetLabelSpacing(int spacing) {
  spacing_ = spacing;
  Place();
}

void TChildLabel::SetLabelAlignment(TAlignment alignment) {
  alignment_ = alignment;
  setAlignment(ToQtAlignment(alignment));
  Place();
}

void TChildLabel::SetCaption(const QString& caption) {
  setText(caption);
  Update();
}

void TChildLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  Update();
}

// A position set by hand lasts until the next Place; a size set by hand lasts until the next
// Update when automatic size is on.
void TChildLabel::SetLeft(int left) { move(left, y()); }
void TChildLabel::SetTop(int top) { move(x(), top); }
void TChildLabel::SetWidth(int width) { resize(width, height()); }
void TChildLabel::SetHeight(int height) { resize(width(), height); }

void TChildLabel::Update() {
  // Size first: right-justified, centred, above and beside positions are computed from it.
  if (autoSize_) resize(sizeHint());
  Place();
}

void TChildLabel::Place() {
  if (!owner_) return;
  move(PlaceLabel(owner_->geometry(), size(), position_, spacing_, alignment_));
}

void TChildLabel::FollowParent() {
  if (!owner_ || parentWidget() == owner_->parentWidget()) return;
  setParent(owner_->parentWidget());
  // setParent hides the widget, so visibility has to be set again.
  FollowVisibility();
  Update();
}

// A label without a parent would become a window of its own: it stays hidden
// until its control has a parent. Otherwise it is hidden exactly when its
// control was hidden on purpose (not merely not shown yet).
void TChildLabel::FollowVisibility() {
  const bool ownerHidden = !owner_ || (owner_->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                                       owner_->testAttribute(Qt::WA_WState_Hidden));
  setVisible(parentWidget() && !ownerHidden);
}

bool TChildLabel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == owner_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        Place();
        break;
      case QEvent::ParentChange:
        FollowParent();
        break;
      // These arrive for the control's own show or hide, even inside a hidden parent.
      case QEvent::ShowToParent:
      case QEvent::HideToParent:
        FollowVisibility();
        break;
      case QEvent::EnabledChange:
        setEnabled(owner_->isEnabled());
        break;
      default:
        break;
    }
  }
  return QLabel::eventFilter(watched, event);
}

void TChildLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void TChildLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Counts as a click only when press and release are both left-button and the release is still
  // over the label.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (!click) return;
  emit Clicked();
  if (CanTakeFocus(owner_)) owner_->setFocus(Qt::MouseFocusReason);
}
