#pragma once

#include "ChartExModel.h"
#include "ChartLook.h"

#include <QChartView>

#include <vector>

class QCategoryAxis;
class TLineSeriesEx;

// The chart whose line series the user edits with the mouse. The rules live
// in the model; this view paints the model with Qt Charts and forwards the
// mouse and the wheel to it, and shows the model's hint as its tooltip.
class TChartEx : public QChartView {
  Q_OBJECT

 public:
  explicit TChartEx(QWidget* parent = nullptr);
  ~TChartEx() override;

  ChartExModel& Model() { return model_; }

  // Takes a TLineSeriesEx; a series of any other class is not taken.
  bool AddSeries(QObject* series);
  void RemoveSeries(TLineSeriesEx* series);

  const ChartLook& Look() const { return look_; }
  void SetLook(const ChartLook& look);
  // Takes the look and the axes of a template chart; the series and their
  // settings stay as they are.
  void Assign(const TChartEx& templateChart);

  // Paints the model again.
  void Refresh();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void PaintSeries(TLineSeriesEx& series);
  void PaintLook();
  void PaintAxes();
  void TakePlotArea();
  // Keeps a tooltip that shows in step with the model's hint.
  void FollowHint(QPoint globalPosition);

  ChartExModel model_;
  ChartLook look_;
  std::vector<TLineSeriesEx*> series_;
  QCategoryAxis* xAxis_ = nullptr;
  QCategoryAxis* yAxis_ = nullptr;
};
