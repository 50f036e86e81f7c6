/*
 * Lets the user shape one day's curve by dragging chart points or typing into a column of edits,
 * with FModel as the state both share. The constructor builds chart and edits, loads the values
 * into the model and copies them from there to the edits and the series. Mouse events reach the
 * ChartCurva methods through eventFilter. A drag changes only the model and the drawing until the
 * button is released, then the edit takes the value; a change in an edit goes to the model at
 * once. OK reads the edits, not the model.
 */
#include "form_curva_rif.h"

#include <QGraphicsSceneMouseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include "apply_captions.h"
#include "caption_texts.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "sensor_kinds.h"

namespace reefdesk {

namespace {

// The value edits in their scroll box.
constexpr int kFirstEditTop = 40;
constexpr int kEditGap = 2;
constexpr int kEditLeft = 40;
constexpr int kEditWidth = 50;
constexpr int kEditLabelSpacing = 16;
// How near the mouse must come to a point to take it, and how far it must
// move before the point follows.
constexpr int kPointReach = 10;
// Compared with "less than", so a move of 2 pixels across and 1 down, 3 in all, already starts the
// drag.
constexpr int kDragThreshold = 3;
constexpr qreal kMarkSize = 10;

double Limit(THydroDataModule& module, sensors::TSensorLimit which) {
  return module.GetSensorLimit(which);
}

// The controller's item is looked at only when the caller brings no values of its own.
int CurvePointCount(THydroDataModule& module, const std::optional<std::span<double>>& values) {
  return values ? static_cast<int>(values->size()) : LoadedElementCount(*module.CurveRiferimenti);
}

}  // namespace

TFormCurvaRif::TFormCurvaRif(THydroDataModule& module, int row, QWidget* parent)
    : TFormCurvaRif(module, row, std::nullopt, parent) {}

// The row of -1 is never used as an index: each access to the item's rows is made only when
// FValues is empty.
TFormCurvaRif::TFormCurvaRif(THydroDataModule& module, std::span<double> values, QWidget* parent)
    : TFormCurvaRif(module, -1, values, parent) {}

// FConversionOn is declared before FModel and so constructed first: the switch is already set when
// the three limits are read for the model.
TFormCurvaRif::TFormCurvaRif(THydroDataModule& module, int row,
                             std::optional<std::span<double>> values, QWidget* parent)
    : QDialog(parent),
      FModule(module),
      FRow(row),
      FValues(values),
      FConversionOn(module.FSensorTransformation, true),
      FModel(CurvePointCount(module, values), Limit(module, sensors::slLowestReference),
             Limit(module, sensors::slHighestReference),
             Limit(module, sensors::slDefaultReference)) {
  setObjectName(QStringLiteral("FormCurvaRif"));
  BuildChart();
  BuildEdits();
  FButtonOk = new QPushButton(this);
  FButtonOk->setObjectName(QStringLiteral("ButtonOk"));
  FButtonOk->setDefault(true);
  FButtonAnnulla = new QPushButton(this);
  FButtonAnnulla->setObjectName(QStringLiteral("ButtonAnnulla"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FButtonOk);
  buttons->addWidget(FButtonAnnulla);
  auto* body = new QHBoxLayout;
  body->addWidget(FChartCurva, 1);
  body->addWidget(findChild<QScrollArea*>(QStringLiteral("ScrollBoxValues")));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
  resize(760, 460);

  const TCaptionTexts texts(module.Translator.get());
  ApplyCaptions(*this, Captions(), texts);
  FChartCurva->chart()->setTitle(texts.Text(214));
  FChartCurva->chart()
      ->axes(Qt::Horizontal)
      .front()
      ->setTitleText(texts.Text(215) + QStringLiteral(" (h)"));
  FChartCurva->chart()
      ->axes(Qt::Vertical)
      .front()
      ->setTitleText(texts.Text(161) + QStringLiteral(" (") + module.FSensorUnitText +
                     QLatin1Char(')'));

  if (FValues) {
    for (int i = 0; i < FModel.PointCount(); ++i)
      FModel.SetValue(i, (*FValues)[static_cast<std::size_t>(i)]);
  } else if (FModel.PointCount() > 0) {
    // The order matters: the row's first element is read for the free-row test before this dialog
    // binds the conversion, and the points are read after it. A free row keeps the model's
    // starting values, but the conversion is bound for it too, because OK will write the row
    // through it.
    TMsBaseData& curves = *module.CurveRiferimenti;
    const bool free = IsFreeCurveRow(static_cast<int>(curves.GetMatrixElement(FRow, 0)));
    curves.SetTransformation(module.FSensorTransformation);
    FBound = true;
    if (!free)
      for (int i = 0; i < FModel.PointCount(); ++i)
        FModel.SetValue(i, curves.GetMatrixElement(FRow, i));
  }
  for (int i = 0; i < FModel.PointCount(); ++i) ValueEdit(i).SetDouble(FModel.Value(i));
  ShowSeries();
  connect(FButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
  connect(FButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

// Covers a dialog destroyed without passing through done(). After done() the call does nothing,
// because FBound is already false.
TFormCurvaRif::~TFormCurvaRif() { FormClose(); }

const TCaptionTable& TFormCurvaRif::Captions() {
  static const TCaptionTable table{Control("FormCurvaRif", 213), Control("LabelRiferimenti", 216),
                                   Control("ButtonOk", 184), Control("ButtonAnnulla", 185)};
  return table;
}

// Needs FModel, whose limits and hour step set the axes. The series and axes belong to the chart,
// and the chart view takes over the chart.
void TFormCurvaRif::BuildChart() {
  auto* chart = new QChart;
  chart->legend()->hide();
  FLine = new QLineSeries(chart);
  FMarks = new QScatterSeries(chart);
  FMarks->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
  FMarks->setMarkerSize(kMarkSize);
  chart->addSeries(FLine);
  chart->addSeries(FMarks);
  auto* hours = new QValueAxis(chart);
  // The axis runs one step past the last value to leave room for the closing point: 8 values 3
  // hours apart end at 24, not at 21.
  hours->setRange(0, FModel.PointCount() * FModel.HourStep());
  // Ticks are anchored at 0 and one hour step apart, so each falls under a point. A step of 0 is
  // kept out, as it gives no usable interval.
  if (FModel.HourStep() > 0) {
    hours->setTickType(QValueAxis::TicksDynamic);
    hours->setTickAnchor(0);
    hours->setTickInterval(FModel.HourStep());
  }
  hours->setLabelFormat(QStringLiteral("%d"));
  auto* values = new QValueAxis(chart);
  values->setRange(FModel.Minimum(), FModel.Maximum());
  values->setLabelFormat(QStringLiteral("%.1f"));
  chart->addAxis(hours, Qt::AlignBottom);
  chart->addAxis(values, Qt::AlignLeft);
  // An axis can be attached to a series only when both are already in the chart, so this comes
  // after addSeries and addAxis.
  for (QXYSeries* series : std::initializer_list<QXYSeries*>{FLine, FMarks}) {
    series->attachAxis(hours);
    series->attachAxis(values);
  }
  FChartCurva = new QChartView(chart, this);
  FChartCurva->setObjectName(QStringLiteral("ChartCurva"));
  FChartCurva->setRenderHint(QPainter::Antialiasing);
  // Without tracking, moves arrive only while a button is held, and the cursor and hint over a
  // point would not appear. The filter sits on the viewport because that is the widget which
  // receives a graphics view's mouse events.
  FChartCurva->viewport()->setMouseTracking(true);
  FChartCurva->viewport()->installEventFilter(this);
}

void TFormCurvaRif::BuildEdits() {
  auto* box = new QScrollArea(this);
  box->setObjectName(QStringLiteral("ScrollBoxValues"));
  auto* values = new QWidget;
  auto* heading = new QLabel(values);
  heading->setObjectName(QStringLiteral("LabelRiferimenti"));
  heading->move(kEditLeft - kEditLabelSpacing, kEditGap);
  int top = kFirstEditTop;
  for (int i = 0; i < FModel.PointCount(); ++i) {
    auto* edit = new TNumericEditEx(values);
    edit->setObjectName(QStringLiteral("EditRif%1").arg(i));
    edit->setGeometry(kEditLeft, top, kEditWidth, edit->sizeHint().height());
    // Limit 2 is the lower bound and limit 1 the upper one.
    edit->SetLimit(2, FModel.Minimum());
    edit->SetLimit(1, FModel.Maximum());
    edit->SetPrecision(Limit(FModule, sensors::slDisplayStep));
    edit->SetValidation(false);
    edit->SetAutoHint(true);
    edit->Label()->SetLabelAlignment(taRightJustify);
    edit->Label()->SetLabelSpacing(kEditLabelSpacing);
    edit->Label()->SetCaption(FModel.EditLabel(i));
    edit->SetOnDataChange(
        [this, i](TNumericEditEx*, double& value, double, bool&) { EditRif2DataChange(i, value); });
    // The place in FEdits is the point number; ValueEdit relies on that.
    FEdits.push_back(edit);
    top += edit->height() + kEditGap;
  }
  // The panel has no layout, so its minimum size gives the scroll box something to scroll: 40 + 50
  // + 8 = 98 wide, and as high as the edits reach.
  values->setMinimumSize(kEditLeft + kEditWidth + kEditGap * 4, top);
  box->setWidget(values);
  box->setMinimumWidth(values->minimumWidth() + box->verticalScrollBar()->sizeHint().width() + 4);
}

void TFormCurvaRif::ShowSeries() {
  QList<QPointF> points;
  for (const QPointF& point : FModel.SeriesPoints()) points.append(point);
  FLine->replace(points);
  FMarks->replace(points);
}

// Goes from value to chart, scene and view coordinates, the reverse of the path
// ChartCurvaMouseMove takes. The result can be compared directly with a mouse position on the
// viewport.
QPoint TFormCurvaRif::PointPosition(int seriesPoint) const {
  QChart& chart = *FChartCurva->chart();
  const QPointF value(FModel.Hour(seriesPoint), FModel.Value(seriesPoint));
  return FChartCurva->mapFromScene(chart.mapToScene(chart.mapToPosition(value, FLine)));
}

int TFormCurvaRif::PointAt(QPoint position) const {
  // Runs up to and including PointCount, so the closing point can be taken too; an empty model has
  // no point at all. Distance is the sum of both offsets: 6 across and 4 down is a hit, 6 and 5 a
  // miss. Where points overlap, the lowest number wins.
  for (int point = 0; point <= FModel.PointCount() && FModel.PointCount() > 0; ++point)
    if ((PointPosition(point) - position).manhattanLength() <= kPointReach) return point;
  return -1;
}

QString TFormCurvaRif::PointHint(int seriesPoint) const {
  const TTranslator& translator = *FModule.Translator;
  return UiComposedText(translator, 217, QString::number(FModel.Hour(seriesPoint))) +
         QLatin1Char('\n') + UiText(translator, 218) + QStringLiteral(" : ") +
         QString::number(FModel.Value(seriesPoint), 'f', 1) + QLatin1Char(' ') +
         FModule.FSensorUnitText;
}

bool TFormCurvaRif::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched != FChartCurva->viewport() ||
      (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
       type != QEvent::MouseButtonRelease))
    return QDialog::eventFilter(watched, event);
  const auto& mouse = static_cast<const QMouseEvent&>(*event);
  const QPoint position = mouse.position().toPoint();
  // While a point is held the event stops here, so the chart view does not act on it as well; a
  // press beside the points is passed on.
  if (type == QEvent::MouseButtonPress) {
    if (mouse.button() == Qt::LeftButton) ChartCurvaMouseDown(position);
    return FModel.DraggedPoint() >= 0;
  }
  if (type == QEvent::MouseMove) {
    ChartCurvaMouseMove(position);
    return FModel.DraggedPoint() >= 0;
  }
  if (mouse.button() != Qt::LeftButton || FModel.DraggedPoint() < 0) return false;
  ChartCurvaEndDrag();
  return true;
}

void TFormCurvaRif::ChartCurvaMouseDown(QPoint position) {
  FDragging = false;
  FPressPosition = position;
  FModel.BeginDrag(PointAt(position));
}

// Without a held point this only updates cursor and hint. With one, it moves the point vertically;
// the horizontal position is ignored.
void TFormCurvaRif::ChartCurvaMouseMove(QPoint position) {
  QWidget& view = *FChartCurva->viewport();
  if (FModel.DraggedPoint() < 0) {
    const int point = PointAt(position);
    if (point < 0) {
      view.unsetCursor();
      QToolTip::hideText();
      return;
    }
    view.setCursor(Qt::SizeVerCursor);
    QToolTip::showText(view.mapToGlobal(position), PointHint(point), &view);
    return;
  }
  if (!FDragging && (position - FPressPosition).manhattanLength() < kDragThreshold) return;
  FDragging = true;
  QChart& chart = *FChartCurva->chart();
  const QPointF value =
      chart.mapToValue(chart.mapFromScene(FChartCurva->mapToScene(position)), FLine);
  // A value the model refuses leaves the drawing as it was, and only the cursor shows it.
  if (FModel.DragTo(value.y())) {
    view.setCursor(Qt::SizeVerCursor);
    ShowSeries();
  } else {
    view.setCursor(Qt::ForbiddenCursor);
  }
}

void TFormCurvaRif::ChartCurvaEndDrag() {
  // Kept before the reset: a click that never passed the threshold must leave the value alone.
  const bool dragged = FDragging;
  FDragging = false;
  const int point = FModel.EndDrag();
  FChartCurva->viewport()->unsetCursor();
  if (!dragged || point < 0) return;
  // The edit rounds the value to the display step; the curve shows what it
  // holds.
  TNumericEditEx& edit = ValueEdit(point);
  edit.SetDouble(FModel.Value(point));
  FModel.SetValue(point, edit.GetDouble());
  ShowSeries();
}

// Changes the model and the drawing but not the edit, so the two cannot set each other off in a
// loop.
void TFormCurvaRif::EditRif2DataChange(int point, double value) {
  FModel.SetValue(point, value);
  ShowSeries();
}

void TFormCurvaRif::ButtonOkClick() {
  {
    // The inner block ends the hourglass before accept() closes the dialog. The writes must also
    // come before accept(), which leads through done() to FormClose and removes the conversion
    // they depend on.
    const THourGlassCursor hourGlass(FModule.Ui());
    for (int i = 0; i < FModel.PointCount(); ++i) {
      const double value = ValueEdit(i).GetDouble();
      if (FValues)
        (*FValues)[static_cast<std::size_t>(i)] = value;
      else
        FModule.CurveRiferimenti->SetMatrixElement(FRow, i, value);
    }
  }
  accept();
}

// Both accept() and reject() end here, so the conversion is unbound whichever way the user leaves.
void TFormCurvaRif::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TFormCurvaRif::FormClose() {
  if (!FBound) return;
  FModule.CurveRiferimenti->SetTransformation(nullptr);
  FBound = false;
}

}  // namespace reefdesk
