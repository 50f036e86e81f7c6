// The dimmable-light modules, on the page control PageControlDimmerLuce. Its
// complex-programme sheet holds the scroll box
// ScrollBoxProgrammiComplessiDimmerLuce with one panel per light channel,
// whose first child is the channel's curve chart, tagged unit x 256 + channel.
#pragma once

#include <QScrollArea>
#include <QTabWidget>
#include <cstdint>

#include "page.h"

class TChartEx;

namespace reefdesk {

class TDimmerLightPage : public TPage {
 public:
  explicit TDimmerLightPage(QWidget* parent = nullptr);

  QTabWidget& PageControlDimmerLuce() { return *FPageControlDimmerLuce; }
  QScrollArea& ScrollBoxProgrammiComplessiDimmerLuce() { return *FScrollBoxProgrammi; }

  // The curve charts are on screen.
  bool LightChartsVisible() const;
  // The chart of a light unit's channel, or none when either is not selected
  // (negative) or no chart carries their tag.
  TChartEx* FindLightChart(int unit, int channel) const;
  // Zooms chart in by 110 % for a wheel delta of 1 or more, out by 90 %
  // otherwise; false (not handled) without a chart.
  bool ChartProgNeonMouseWheel(TChartEx* chart, int wheelDelta) const;

  // Puts the curve charts in view (0) or edit (1) mode; the charts come with
  // the light curve page.
  void SetupLightChart(std::uint8_t mode);

 private:
  QTabWidget* FPageControlDimmerLuce;
  QScrollArea* FScrollBoxProgrammi;
};

}  // namespace reefdesk
