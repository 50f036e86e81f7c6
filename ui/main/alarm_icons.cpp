/*
 * Turns a word of alarm flags into a row of icons, paints them and finds the text kind under the
 * mouse. AlarmIcons decides which icons appear and in what order; painting and hit test both start
 * from its list. Each paint that shows icons also refills the shared blink list, from which
 * RepaintBlinkingIcons later takes the rectangles to refresh.
 */
#include "alarm_icons.h"

#include <QPainter>

#include "state_images.h"

namespace reefdesk {

namespace {

// Table order is drawing order, not numeric order: 0x2000 comes last. Flags may share an image, as
// 0x0004 and 0x1000 do, and then differ by text kind.
struct TFlagIcon {
  std::uint32_t flags;  // any of them shows the icon
  TAlarmIcon icon;
};

// Position 1 shows image 12 for 0x0002, else 13 for 0x0001.
constexpr TFlagIcon kFlagIcons[] = {
    {0x0004, {15, false, 4, false}},      {0x0008, {11, true, 8, false}},
    {0x0010, {10, true, 16, false}},      {0x0020, {9, false, 32, false}},
    {0x0040, {0, false, 64, false}},      {0x0080, {16, false, 128, false}},
    {0x0100, {14, false, 256, true}},     {0x0200, {17, false, 512, false}},
    {0x0400, {22, false, 1024, false}},   {0x0800, {24, false, -1, false}},
    {0x1000, {15, false, 0x1000, false}}, {0x4000, {25, false, 0x4000, false}},
    {0x8000, {27, false, 0x8000, false}}, {0x2000, {11, true, 0x2000, false}},
};

}  // namespace

std::vector<TAlarmIcon> AlarmIcons(std::uint32_t flags) {
  std::vector<TAlarmIcon> icons;
  // With both flags set, 0x0002 wins and only image 12 appears.
  if (flags & 0x0002)
    icons.push_back({12, false, 1, false});
  else if (flags & 0x0001)
    icons.push_back({13, false, 1, false});
  for (const TFlagIcon& entry : kFlagIcons)
    if (flags & entry.flags) icons.push_back(entry.icon);
  return icons;
}

std::vector<TPlacedIcon> PlaceAlarmIcons(std::uint32_t flags, QPoint first, int step,
                                         int imageCount) {
  std::vector<TPlacedIcon> placed;
  QPoint position = first;
  for (const TAlarmIcon& icon : AlarmIcons(flags)) {
    if (icon.Blinking && (icon.Image < 0 || icon.Image >= imageCount)) continue;
    placed.push_back({icon, position});
    position.rx() += step;
  }
  return placed;
}

int StatusIconAt(int x, std::uint32_t flags, int iconWidth) {
  // Each slot starts half a gap left of its icon.
  constexpr int kSlotStart = TAlarmIconPanel::kFirstLeft / 2;
  // Integer division rounds toward zero, so without this test x = 1 would give -2 / 22 = 0 for
  // 16-pixel icons and count as the first slot.
  if (x < kSlotStart) return -1;
  // With 16-pixel icons a slot is 22 wide: x = 30 gives 27 / 22 = 1, the second icon.
  const std::size_t slot =
      static_cast<std::size_t>((x - kSlotStart) / (iconWidth + TAlarmIconPanel::kGap));
  const std::vector<TAlarmIcon> icons = AlarmIcons(flags);
  return slot < icons.size() ? icons[slot].TextKind : -1;
}

TAlarmIconPanel::TAlarmIconPanel(TBlinkList& blinkList, QWidget* parent)
    : QWidget(parent), FBlinkList(blinkList) {
  setObjectName(QStringLiteral("StatusBarIcons"));
  // Without tracking, a widget gets mouse moves only while a button is held down.
  setMouseTracking(true);
}

void TAlarmIconPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  // An unset IconsShown counts as no; the background is already filled, so earlier icons
  // disappear.
  if (!IconsShown || !IconsShown()) return;
  const TImageList& images = ImageListSmall();
  // The loop below adds the blinking icons again, so repeated paints must not pile up entries.
  FBlinkList.Clear(TBlinkList::TKind::Icon);
  const QPoint first(kFirstLeft, (height() - images.Height()) / 2);
  for (const auto& [icon, position] :
       PlaceAlarmIcons(FFlags, first, images.Width() + kGap, images.Count())) {
    // The pending mark is cleared before the call is queued, so further paints do not announce the
    // same alarm again.
    if (icon.Balloon && FBalloonPending) {
      FBalloonPending = false;
      if (ShowBalloon) {
        // The balloon is a window of its own: shown after this paint.
        QMetaObject::invokeMethod(
            this, [this, at = position] { ShowBalloon(at); }, Qt::QueuedConnection);
      }
    }
    if (icon.Blinking) {
      // Listed even in the hidden phase; otherwise RepaintBlinkingIcons would not find the icon
      // and could not bring it back.
      FBlinkList.AddIcon(icon.Image, position, images.Count());
      if (!FBlinkList.Phase()) continue;
    }
    images.Draw(painter, position.x(), position.y(), icon.Image);
  }
}

// update() only schedules a paint, so paintEvent does not clear the blink list while this loop
// walks it.
void TAlarmIconPanel::RepaintBlinkingIcons() {
  const TImageList& images = ImageListSmall();
  for (const TBlinkList::TEntry& entry : FBlinkList.Entries())
    if (entry.Kind == TBlinkList::TKind::Icon)
      update(QRect(entry.Position, QSize(images.Width(), images.Height())));
}

}  // namespace reefdesk
