/*
 * Dresses a label as a link and emits clicked when the left button is released inside it; moving
 * off before letting go cancels the click.
 */
#include "link_label.h"

#include <QMouseEvent>

namespace reefdesk {

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setForegroundRole(QPalette::Link);
  setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

}  // namespace reefdesk
