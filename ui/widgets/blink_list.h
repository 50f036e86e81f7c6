// What blinks in the main window: status-bar icons, drawn in one phase and
// erased in the other, and value boxes, shown in one phase and hidden in the
// other. The main timer inverts the phase; whoever draws the icons asks the
// list which of them to draw. A box that goes away while it blinks drops out
// of the list by itself.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace reefdesk {

class TBlinkList {
 public:
  enum class TKind { Any = 0, Control = 1, Icon = 2 };

  struct TEntry {
    TKind Kind;
    int ImageIndex = -1;        // an icon's picture
    QPoint Position;            // an icon's top left in its panel
    QPointer<QWidget> Control;  // a blinking box
  };

  // FBlinkListNotEmpty: an entry is in the list.
  bool NotEmpty() const { return !FEntries.empty(); }
  // FBlinkPhase: true shows, false hides.
  bool Phase() const { return FPhase; }
  const std::vector<TEntry>& Entries() const { return FEntries; }

  // AddBlinkingStatusIcon: records icon index at position when the index is
  // one of imageCount pictures; false (nothing recorded) otherwise.
  bool AddIcon(int index, QPoint position, int imageCount);
  // ClearStatusIcons: removes every entry of a kind (Any: all), last first. A
  // box that leaves the list is shown, so that it never stays hidden.
  void Clear(TKind kind);
  // SetValueAlarmColor: on makes a box blink, off stops it and shows it. A
  // box starts blinking only while another entry is in the list.
  void SetValueAlarmColor(QWidget& control, bool on);
  // One blink: inverts the phase and shows or hides every box; the icons are
  // drawn by their panel as the phase says.
  void Tick();

 private:
  std::vector<TEntry> FEntries;
  bool FPhase = false;
};

}  // namespace reefdesk
