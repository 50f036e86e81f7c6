/*
 * Draws the programme tabs itself, without the style's own tab painting. Each tab's data leads to
 * a programme index, the IsLocked callback tells whether that programme is locked, and the
 * resulting picture index decides the colour, the icon and the text offset.
 */
#include "program_lock_tabs.h"

#include <QPainter>

#include "design_colors.h"
#include "state_images.h"

namespace reefdesk {

namespace {

// Room left of a locked tab's text for the lock picture.
const QString kLockRoom = QStringLiteral("     ");

}  // namespace

TProgramLockTabs::TProgramLockTabs(QWidget* parent) : QTabBar(parent) {
  setObjectName(QStringLiteral("TabControlProgSensoriD"));
  setDrawBase(false);
}

int TProgramLockTabs::Program(int tab) const {
  const QVariant program = tabData(tab);
  return tab >= 0 && tab < count() && program.isValid() ? program.toInt() : -1;
}

bool TProgramLockTabs::TabLocked(int tab) const {
  const int program = Program(tab);
  // The callback is tested before the call because calling an empty std::function throws.
  return program >= 0 && IsLocked && IsLocked(program);
}

int TProgramLockTabs::TabControlProgSensoriDGetImageIndex(int tab) const {
  return TabLocked(tab) ? kLockImage : -1;
}

void TProgramLockTabs::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TImageList& icons = ImageListSmall();
  for (int tab = 0; tab < count(); ++tab) {
    const QRect rect = tabRect(tab);
    const int image = TabControlProgSensoriDGetImageIndex(tab);
    const bool locked = image >= 0;
    painter.fillRect(rect, ToQColor(locked ? clRed : clBtnFace));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect.adjusted(0, 0, -1, tab == currentIndex() ? 0 : -1));
    if (locked) {
      icons.Draw(painter, rect.left() + kLockLeft,
                 rect.top() + (rect.height() - icons.Height()) / 2, image);
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    // Tab texts may carry padding that widens the tab for the picture; it is trimmed so that
    // unlocked texts are centred, and put back for locked ones.
    const QString text = tabText(tab).trimmed();
    painter.drawText(rect, Qt::AlignCenter, locked ? kLockRoom + text : text);
  }
}

}  // namespace reefdesk
