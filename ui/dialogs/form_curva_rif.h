// TFormCurvaRif: the modal editor of a reference curve, the N values of one
// day in the selected sensor's user units. The curve is drawn on a chart
// (N + 1 points, the closing point at 24 h repeating point 0) whose points
// the user drags up and down, and listed in N value edits; either changes
// the other.
//
// It edits one of two things:
// - a row of the controller's CurveRiferimenti (the sensor programmes'
//   curves): N is the item's point count; a free row starts at the kind's
//   default reference; OK writes the N points, one element write each,
//   converted to raw values by the sensor's conversion, which is bound to the
//   item only while the dialog is open;
// - the caller's own values (the complex programmes' curves): N is the
//   size of the span, which holds user units; OK writes the edits back into
//   it, and the controller's item is neither read nor written.
// Cancel writes nothing. The caller creates the dialog for one use, runs it
// through the UI service and frees it.
#pragma once

#include <QChartView>
#include <QDialog>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <optional>
#include <span>
#include <vector>

#include "TNumericEditEx.h"
#include "caption_table.h"
#include "datamodel/transformation_switch.h"
#include "reference_curve_model.h"

namespace reefdesk {

class THydroDataModule;

class TFormCurvaRif final : public QDialog {
  Q_OBJECT

 public:
  // Edits row of CurveRiferimenti.
  TFormCurvaRif(THydroDataModule& module, int row, QWidget* parent = nullptr);
  // Edits values, which must outlive the dialog.
  TFormCurvaRif(THydroDataModule& module, std::span<double> values, QWidget* parent = nullptr);
  ~TFormCurvaRif() override;

  static const TCaptionTable& Captions();

  const TReferenceCurveModel& Model() const { return FModel; }
  QChartView& ChartCurva() { return *FChartCurva; }
  QLineSeries& Series() { return *FLine; }
  TNumericEditEx& ValueEdit(int point) { return *FEdits.at(static_cast<std::size_t>(point)); }
  QPushButton& ButtonOk() { return *FButtonOk; }
  QPushButton& ButtonAnnulla() { return *FButtonAnnulla; }

  // Where a point of the series lies on the chart view, in its coordinates.
  QPoint PointPosition(int seriesPoint) const;

  // The edits' values into the row or the caller's values; closes with OK.
  void ButtonOkClick();
  // An edit's accepted value moves its point.
  void EditRif2DataChange(int point, double value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  TFormCurvaRif(THydroDataModule& module, int row, std::optional<std::span<double>> values,
                QWidget* parent);
  void BuildChart();
  void BuildEdits();
  void ShowSeries();
  void ChartCurvaMouseDown(QPoint position);
  void ChartCurvaMouseMove(QPoint position);
  void ChartCurvaEndDrag();
  int PointAt(QPoint position) const;
  QString PointHint(int seriesPoint) const;
  // Unbinds the conversion from the controller's item; safe more than once.
  void FormClose();

  THydroDataModule& FModule;
  int FRow;
  std::optional<std::span<double>> FValues;
  // The sensor's conversion stays on while the dialog lives.
  TTransformationSwitch FConversionOn;
  TReferenceCurveModel FModel;
  QChartView* FChartCurva = nullptr;
  QLineSeries* FLine = nullptr;
  QScatterSeries* FMarks = nullptr;
  std::vector<TNumericEditEx*> FEdits;
  QPushButton* FButtonOk = nullptr;
  QPushButton* FButtonAnnulla = nullptr;
  // A press on a point: where, and whether the drag has started.
  QPoint FPressPosition;
  bool FDragging = false;
  bool FBound = false;
};

}  // namespace reefdesk
