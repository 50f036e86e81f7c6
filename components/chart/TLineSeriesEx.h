#pragma once

#include "LineSeriesExModel.h"

#include <QObject>

#include <vector>

class QLineSeries;

// A line series of a TChartEx: its points and rules live in the model; the
// chart draws it as one Qt line series per stretch between null points.
class TLineSeriesEx : public QObject {
  Q_OBJECT

 public:
  explicit TLineSeriesEx(QObject* parent = nullptr) : QObject(parent) {}
  // Leaves its chart, taking its drawing with it.
  ~TLineSeriesEx() override { emit Leaving(this); }

  LineSeriesExModel& Model() { return model_; }
  const LineSeriesExModel& Model() const { return model_; }

 signals:
  // The series is about to go.
  void Leaving(TLineSeriesEx* series);

 private:
  friend class TChartEx;

  LineSeriesExModel model_;
  std::vector<QLineSeries*> pieces_;
};
