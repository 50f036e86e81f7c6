#pragma once

#include "ChartExModel.h"

#include <QChartView>

#include <vector>

class QCategoryAxis;
class QValueAxis;
class TLineSeriesEx;

// The chart whose line series the user edits with the mouse. The rules live
// in the model; this view paints the model with Qt Charts and forwards the
// mouse and the wheel to it.
class TChartEx : public QChartView {
  Q_OBJECT

 public:
  explicit TChartEx(QWidget* parent = nullptr);
  ~TChartEx() override;

  ChartExModel& Model() { return model_; }

  // Takes a TLineSeriesEx; a series of any other class is not taken.
  bool AddSeries(QObject* series);
  void RemoveSeries(TLineSeriesEx* series);

  // Paints the model again.
  void Refresh();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PaintSeries(TLineSeriesEx& series);
  void PaintAxes();
  void TakePlotArea();

  ChartExModel model_;
  std::vector<TLineSeriesEx*> series_;
  QCategoryAxis* xAxis_ = nullptr;
  QValueAxis* yAxis_ = nullptr;
};
