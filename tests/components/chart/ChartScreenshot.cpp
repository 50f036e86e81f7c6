// Draws a chart with steps and a cyclic curve on a real display and saves it
// as a PNG, then checks that the picture holds the colours of the curves.
#include "TChartEx.h"
#include "TLineSeriesEx.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include <cstdio>

namespace {

constexpr double kHour = 1.0 / 24;
const QColor kStepsColor(200, 0, 0);

int CountPixels(const QImage& image, const QColor& color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == color) ++count;
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s output.png\n", argv[0]);
    return 2;
  }
  QApplication application(argc, argv);

  TChartEx chart;
  chart.resize(800, 450);
  ChartExModel& model = chart.Model();
  model.XDateTime = true;
  const double day = 45000;  // a day, as days since 1899-12-30
  model.SetXAxis(day, day + 1 - 1.0 / 86400000);
  model.SetYAxis(0, 105);

  TLineSeriesEx steps;
  TLineSeriesEx curve;
  chart.AddSeries(&steps);
  chart.AddSeries(&curve);
  steps.Model().PenWidth = 2;
  curve.Model().PenWidth = 2;
  steps.Model().SeriesColor = kStepsColor;
  steps.Model().SetStairsEx(0, true);
  model.SetCyclicXAxis(true);
  for (auto [hours, level] : {std::pair{6.0, 0.0}, {9.0, 100.0}, {13.0, 40.0}, {21.0, 0.0}})
    steps.Model().AddXY(day + hours * kHour, level);
  for (auto [hours, level] : {std::pair{3.0, 20.0}, {8.0, 60.0}, {14.0, 90.0}, {20.0, 50.0}})
    curve.Model().AddXY(day + hours * kHour, level);
  curve.Model().SelectPoint(2, true);

  chart.show();
  if (!QTest::qWaitForWindowExposed(&chart)) return 1;
  QTest::qWait(200);
  const QImage shot = chart.grab().toImage();
  if (!shot.save(QString::fromLocal8Bit(argv[1]))) return 1;

  // Read back what was written: the size, and enough pixels of each curve.
  const QImage saved(QString::fromLocal8Bit(argv[1]));
  const int stepPixels = CountPixels(saved, kStepsColor);
  // The curve has a selected point, so it shows in the colour of a selected series.
  const int curvePixels = CountPixels(saved, model.SelectedSeriesColor);
  std::printf("%dx%d, %d step pixels, %d curve pixels, %lld dummy points\n", saved.width(),
              saved.height(), stepPixels, curvePixels,
              static_cast<long long>(steps.Model().DummyPointsCount()));
  const bool ok = saved.size() == QSize(800, 450) && stepPixels > 500 && curvePixels > 500 &&
                  steps.Model().DummyPointsCount() > 4;
  return ok ? 0 : 1;
}
