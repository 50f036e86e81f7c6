/*
 * Checks who gets a turn of the mouse wheel. When the window's scroll bar shows, the window
 * scrolls, whatever the page. Without the bar the turn zooms the selected chart on the light page,
 * and with no such chart on show it is left unhandled. The window's size decides which case
 * applies, so the tests pick it with Show() and check the bar before turning.
 */
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "TChartEx.h"
#include "dimmerlights_page.h"
#include "window_fixture.h"

namespace reefdesk::test {
namespace {

class WheelTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    MakeWindow();
  }

  void Show(QSize size) {
    Window->resize(size);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    // Gives pending layout work time to finish before a test looks at the scroll bar.
    QTest::qWait(20);
  }

  void Run(const char* action) {
    Window->Action(action).setEnabled(true);
    Window->Action(action).trigger();
    QTest::qWait(20);
  }

  // A wheel turn over a widget of the window, as the mouse delivers it.
  static void Turn(QWidget& over, int delta) {
    const QPointF at(over.width() / 2.0, over.height() / 2.0);
    QWheelEvent wheel(at, over.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Goes through the application, which offers an ignored wheel event to the parent widgets in
    // turn, so it can climb from the page to the window.
    QApplication::sendEvent(&over, &wheel);
  }

  QScrollBar& Bar() { return *Window->ScrollBox2().verticalScrollBar(); }

  // A curve chart on the light page for a unit's channel.
  TChartEx& AddLightChart(int unit, int channel) {
    QWidget& holder = *Window->TabDimmerLuce().ScrollBoxProgrammiComplessiDimmerLuce().widget();
    // The panel belongs to the holder and the chart to the panel, so both are freed with the
    // window.
    auto* panel = new QWidget(&holder);
    auto* chart = new TChartEx(panel);
    // FindLightChart() looks for this number: unit 1, channel 2 is 258.
    chart->setProperty("Tag", unit * 256 + channel);
    (new QVBoxLayout(panel))->addWidget(chart);
    holder.layout()->addWidget(panel);
    return *chart;
  }

  void ShowLightCharts() {
    Run("ActionDimmerLuce");
    QTabWidget& tabs = Window->TabDimmerLuce().PageControlDimmerLuce();
    // Without a module on complex programmes the page hides the curve tab.
    QWidget* curves = tabs.findChild<QWidget*>("TabProgrammiComplessiDimmerLuce");
    tabs.setTabVisible(tabs.indexOf(curves), true);
    tabs.setCurrentWidget(curves);
    QTest::qWait(20);
  }
};

TEST_F(WheelTest, AScrolledWindowMovesATwentyFifthOfItsRangeOnAnyPage) {
  Show({500, 380});
  ASSERT_TRUE(Bar().isVisible());
  // The page step is added to get the whole scrolled height and not only the bar's travel.
  const int range = Bar().maximum() - Bar().minimum() + Bar().pageStep();
  for (const char* action : {"ActionAgenda", "ActionDimmerLuce"}) {
    Run(action);
    Bar().setValue(0);
    Turn(*Window->PageControl().currentWidget(), -120);
    EXPECT_EQ(Bar().value(), range / 25) << action;
    Turn(*Window->PageControl().currentWidget(), -120);
    // The step is rounded down once for each turn: a range of 990 gives 39 and then 78, not 79.
    EXPECT_EQ(Bar().value(), 2 * (range / 25)) << action;
    Turn(*Window->PageControl().currentWidget(), 120);
    EXPECT_EQ(Bar().value(), range / 25) << action;
  }
}

TEST_F(WheelTest, TheSelectedLightChartZoomsOnlyWithoutTheScrollBar) {
  TChartEx& chart = AddLightChart(1, 2);
  // A second channel of the same unit, so that the lookup has to compare the channel too.
  AddLightChart(1, 3);
  Module->FDimmerLightIndex = 1;
  Module->FDimmerLightChannel = 2;
  Show({1100, 900});
  ShowLightCharts();
  ASSERT_FALSE(Bar().isVisible());
  EXPECT_EQ(Window->TabDimmerLuce().FindLightChart(1, 2), &chart);
  EXPECT_EQ(Window->TabDimmerLuce().FindLightChart(2, 2), nullptr);

  const double span = chart.Model().Mapping().xMax - chart.Model().Mapping().xMin;
  Turn(Window->TabDimmerLuce(), 120);
  EXPECT_TRUE(chart.Model().Zoomed());
  EXPECT_NEAR(chart.Model().Mapping().xMax - chart.Model().Mapping().xMin, span / 1.1, span * 1e-9);
  // The steps are no inverses of each other: dividing by 1.1 and then by 0.9 leaves about 1.01 of
  // the span. Each direction therefore starts from the unzoomed chart.
  chart.Model().UndoZoom();
  Turn(Window->TabDimmerLuce(), -120);
  EXPECT_NEAR(chart.Model().Mapping().xMax - chart.Model().Mapping().xMin, span / 0.9, span * 1e-9);
  chart.Model().UndoZoom();

  // No channel selected: the wheel does nothing.
  Module->FDimmerLightChannel = -1;
  EXPECT_FALSE(Window->FormMouseWheel(120));
  EXPECT_FALSE(chart.Model().Zoomed());

  // With the scroll bar the window scrolls and the chart stays.
  Module->FDimmerLightChannel = 2;
  Window->resize(500, 380);
  QTest::qWait(20);
  ASSERT_TRUE(Bar().isVisible());
  Turn(Window->TabDimmerLuce(), -120);
  EXPECT_FALSE(chart.Model().Zoomed());
  EXPECT_GT(Bar().value(), 0);
}

TEST_F(WheelTest, TheLightChartsOffScreenLeaveTheWheelAlone) {
  TChartEx& chart = AddLightChart(0, 0);
  // Zero is a valid unit and channel; -1 stands for no selection. The refusal below therefore
  // comes from the page not being on show.
  Module->FDimmerLightIndex = 0;
  Module->FDimmerLightChannel = 0;
  Show({1100, 900});
  Run("ActionAgenda");
  ASSERT_FALSE(Bar().isVisible());
  EXPECT_FALSE(Window->FormMouseWheel(-120));
  EXPECT_FALSE(chart.Model().Zoomed());
}

}  // namespace
}  // namespace reefdesk::test
