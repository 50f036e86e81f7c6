// The alarm icons of the status bar's panel 4: which icon each alarm flag
// shows, in drawing order, packed from the left; the hit test that tells
// which icon's text lies under the mouse; and the panel that paints them,
// the blinking ones only in the blink phase that shows.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "blink_list.h"

namespace reefdesk {

struct TAlarmIcon {
  int Image;      // of ImageListSmall
  bool Blinking;  // blinks instead of showing at once
  int TextKind;   // the alarm text's kind; -1 none
  bool Balloon;   // announced by the balloon once
};

// The icons of the flags set, in drawing order.
std::vector<TAlarmIcon> AlarmIcons(std::uint32_t flags);

// An icon at its place in the panel.
struct TPlacedIcon {
  TAlarmIcon Icon;
  QPoint Position;
};

// The icons of the flags set, packed from first on, step apart. A blinking
// icon whose image lies outside a list of imageCount pictures cannot blink:
// it is left out and takes no place.
std::vector<TPlacedIcon> PlaceAlarmIcons(std::uint32_t flags, QPoint first, int step,
                                         int imageCount);

// The text kind of the icon at x (relative to the panel) for flags, or -1
// where no icon, or one without a text, lies.
int StatusIconAt(int x, std::uint32_t flags, int iconWidth);

class TAlarmIconPanel : public QWidget {
 public:
  // The icons' first left and the gap between them.
  static constexpr int kFirstLeft = 6;
  static constexpr int kGap = 6;

  TAlarmIconPanel(TBlinkList& blinkList, QWidget* parent = nullptr);

  // FShownAlarmFlags: the flags the icons show.
  std::uint32_t Flags() const { return FFlags; }
  void SetFlags(std::uint32_t flags) { FFlags = flags; }
  // FBalloonPending: the next paint announces the lock icon's alarm.
  bool BalloonPending() const { return FBalloonPending; }
  void SetBalloonPending(bool pending) { FBalloonPending = pending; }
  // Whether icons show at all (a system is connected).
  std::function<bool()> IconsShown;
  // Shows the balloon at a point of the panel; set by the window.
  std::function<void(QPoint)> ShowBalloon;

  // Repaints the blinking icons after the phase changed.
  void RepaintBlinkingIcons();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBlinkList& FBlinkList;
  std::uint32_t FFlags = 0;
  bool FBalloonPending = false;
};

}  // namespace reefdesk
