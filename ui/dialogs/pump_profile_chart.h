// The chart of one record in the dimmable-pump programme editor: a plain Qt
// Charts view of the record's profile (time of the cycle against percent)
// with its own press, move and release machine. A press on a point starts a
// drag after a 3-pixel move; the editor decides how the dragged point moves
// and is told when the drag ends. A press and release without a drag is a
// click. Outside editing the left button zooms a rectangle instead.
#pragma once

#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <functional>

#include "PixelMapping.h"
#include "RectangleZoom.h"
#include "pump_profile.h"

namespace reefdesk {

class TPumpProfileChart : public QChartView {
 public:
  // The move before a press becomes a drag.
  static constexpr int kDragThreshold = 3;
  // How near the mouse must be to a point to take it.
  static constexpr double kPointReach = 5;

  TPumpProfileChart(QWidget* parent, int record);

  // The cache record the chart shows (the design's Tag).
  int Record() const { return FRecord; }
  const dimmerpumps::TProfile& Profile() const { return FProfile; }
  void SetProfile(const dimmerpumps::TProfile& profile);
  void SetAxes(double timeMax, double levelMax);
  double TimeMax() const { return FTimeMax; }
  double LevelMax() const { return FLevelMax; }
  void SetTitle(const QString& title);
  // The selected chart's line is wider and its background yellow.
  void SetSelectedLook(bool selected);
  bool SelectedLook() const { return FSelected; }
  RectangleZoom& Zoom() { return *FZoom; }

  // Pixels (in the view) and values of the plot as it is shown.
  PixelMapping Mapping() const;
  QPointF PointPixel(int index) const;
  // The point within reach of pos, -1 none.
  int PointAt(QPointF pos) const;

  // Point dragging is on only while the editor edits.
  bool Editing = false;
  int DragIndex() const { return FDragIndex; }
  std::function<void(TPumpProfileChart&)> OnClick;
  std::function<void(TPumpProfileChart&)> OnDoubleClick;
  // The dragged point (index) with the mouse over the values (x, y).
  std::function<void(TPumpProfileChart&, int index, double x, double y)> OnDragOver;
  std::function<void(TPumpProfileChart&)> OnEndDrag;
  // The mouse over a point (index) or off every point (-1), while editing.
  std::function<void(TPumpProfileChart&, int index)> OnHover;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void ShowHover(QPointF pos);

  int FRecord;
  dimmerpumps::TProfile FProfile;
  QLineSeries* FSeries;
  QDateTimeAxis* FTimeAxis;
  QValueAxis* FLevelAxis;
  RectangleZoom* FZoom;
  double FTimeMax = dimmerpumps::kShortestAxisSpan;
  double FLevelMax = 100;
  bool FSelected = false;
  int FDragIndex = -1;
  bool FPressed = false;
  bool FDragging = false;
  QPoint FPressAt;
};

// The time of the profile (seconds of the cycle) as the axis' milliseconds.
qint64 ProfileAxisMs(double seconds);
double ProfileSecondsOfMs(qint64 ms);

}  // namespace reefdesk
