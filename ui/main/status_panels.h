// The main window's status bar: five panels side by side. Panel 0 shows the
// long hint of what the mouse points at, panel 1 the connection text centred
// on the connection colour, panel 2 the controller's clock, panel 3 its
// version, panel 4 the alarm icons. Pointing at an icon or at the clock shows
// its hint at once.
#pragma once

#include <QDate>
#include <QLabel>
#include <QStatusBar>
#include <QTime>
#include <array>
#include <functional>

#include "alarm_icons.h"
#include "blink_list.h"
#include "design_colors.h"
#include "scale_rule.h"

namespace reefdesk {

// Panel 1: its text centred on a colour of its own.
class TConnectionPanel : public QLabel {
 public:
  explicit TConnectionPanel(QWidget* parent = nullptr);
  void SetColor(TColor color);
  TColor Color() const { return FColor; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor FColor = clRed;
};

// The locale's long time format without the time zone Qt appends to it.
QString LongTimeFormat(const QLocale& locale);

class TStatusPanels : public QStatusBar {
 public:
  static constexpr int kPanelCount = 5;
  static constexpr int kClockPanel = 2;
  static constexpr int kIconPanel = 4;

  TStatusPanels(TBlinkList& blinkList, QWidget* parent = nullptr);

  // The text of panels 0 to 3; panel 4 has none.
  QString PanelText(int panel) const;
  void SetPanelText(int panel, const QString& text);
  QWidget& Panel(int panel) { return *FPanels.at(static_cast<std::size_t>(panel)); }
  TConnectionPanel& ConnectionPanel() { return *FConnection; }
  TAlarmIconPanel& IconPanel() { return *FIcons; }
  // Panel 2: the controller's time in the long time format.
  void ShowControllerTime(const QTime& time);
  // Every panel's width = its design width x M / D.
  void Rescale(const TScale& scale);

  // The text of an alarm kind (the hint of its icon) and the controller's
  // date (the hint of the clock); the window asks the data module.
  std::function<QString(int kind)> AlarmText;
  std::function<QDate()> ControllerDate;

  // StatusBarMouseMove: the hint of what lies at a point of the status bar,
  // shown at once when it changed; an empty hint hides it.
  void StatusBarMouseMove(QPoint position);
  // The hint the status bar shows now.
  const QString& Hint() const { return FHint; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QWidget*, kPanelCount> FPanels{};
  TConnectionPanel* FConnection;
  TAlarmIconPanel* FIcons;
  QString FHint;
};

}  // namespace reefdesk
