/*
 * Feeds mouse presses, moves, releases, double clicks and wheel turns straight into the chart
 * model, with no window, and records which handlers run. The fixture constructor installs counting
 * handlers for clicks and double clicks, and the tests add move, wheel, enter and leave handlers
 * of their own. Value hints are read back from Hint and ShowHint, which both series and chart
 * share. The last test copies axes from one chart to another. Positions are pixels of the
 * fixture's 240 x 100 plot.
 */
#include "ChartFixture.h"

#include <QLocale>

namespace {

// Points (2, 20) and (12, 80): pixels (20, 80) and (120, 20); the middle of
// the line is pixel (70, 50), the values (7, 50).
class ChartEventsTest : public ChartFixture {
 protected:
  ChartEventsTest() {
    series.AddXY(2, 20);
    series.AddXY(12, 80);
    chart.OnClick = [this](ChartExModel&, bool, QPointF) { ++clicks; };
    chart.OnDblClick = [this](ChartExModel&, bool, QPointF at) {
      ++doubleClicks;
      doubleClickedAt = at;
    };
  }
  // The move is sent even when press and release are the same pixel, so the chart sees the full
  // sequence. A drag can start only in that middle step, which decides whether the release still
  // counts as a click.
  void Click(Qt::MouseButton button, QPointF press, QPointF release) {
    chart.MousePress(button, false, press);
    chart.MouseMove(release);
    chart.MouseRelease(button, false, release);
  }

  int clicks = 0;
  int doubleClicks = 0;
  QPointF doubleClickedAt;
};

struct ClickCase {
  Qt::MouseButton button;
  QPointF press, release;
  int clicks;
};

class ClickTest : public ChartEventsTest, public testing::WithParamInterface<ClickCase> {};

// A click is counted at the release, so the count is read after the whole sequence.
TEST_P(ClickTest, ClickFiresOnReleaseInsideWithoutDrag) {
  const ClickCase& c = GetParam();
  Click(c.button, c.press, c.release);
  EXPECT_EQ(clicks, c.clicks);
}

// The chart reaches from (-30, -10) to (250, 120), so (-20, 115) is off the plot but still a
// click, while a release at (200, 200) is below the chart and gives none. On the point at (120,
// 20), one pixel of movement stays a click and 30 pixels become a drag.
INSTANTIATE_TEST_SUITE_P(
    Table, ClickTest,
    testing::Values(ClickCase{Qt::LeftButton, {200, 90}, {200, 90}, 1},    // on empty plot
                    ClickCase{Qt::LeftButton, {-20, 115}, {-20, 115}, 1},  // beside the plot
                    ClickCase{Qt::LeftButton, {120, 20}, {121, 20}, 1},    // a point, no drag
                    ClickCase{Qt::LeftButton, {120, 20}, {150, 20}, 0},    // the point dragged
                    ClickCase{Qt::LeftButton, {200, 90}, {200, 200}, 0},   // released outside
                    ClickCase{Qt::RightButton, {200, 90}, {200, 90}, 0}));

// The first press and release give the one click and select the point. The release after the
// double click must not add a second. Had the double click armed a drag, the move by 40 pixels
// would have carried the point from X 12 to 16.
TEST_F(ChartEventsTest, DoubleClickFiresOnceAndStartsNoDrag) {
  const QPointF at = PixelOf(1);
  chart.MousePress(Qt::LeftButton, false, at);
  chart.MouseRelease(Qt::LeftButton, false, at);
  chart.MouseDoubleClick(Qt::LeftButton, false, at);
  chart.MouseMove(at + QPointF(40, 0));
  EXPECT_FALSE(chart.Dragging());
  // Back to the start, so that the release comes without any displacement and still must not count
  // as a click.
  chart.MouseMove(at);
  chart.MouseRelease(Qt::LeftButton, false, at);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(doubleClickedAt, at);
  EXPECT_EQ(series.X(1), 12);
  EXPECT_TRUE(series.IsPointSelected(1));

  chart.MouseDoubleClick(Qt::RightButton, false, at);
  EXPECT_EQ(doubleClicks, 1);
}

// The page's handler hears nothing from the press on a point until the release, not even the
// one-pixel move that has not yet become a drag. Moves outside that span reach it: one before the
// press and one after the release, so the count goes 1, 1, 2.
TEST_F(ChartEventsTest, MouseMoveIsThePagesUnlessADragHoldsTheMouse) {
  std::vector<QPointF> moves;
  chart.OnMouseMove = [&moves](ChartExModel&, bool, QPointF at) { moves.push_back(at); };
  chart.MouseMove({200, 90});
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], QPointF(200, 90));

  chart.MousePress(Qt::LeftButton, false, PixelOf(1));
  chart.MouseMove(PixelOf(1) + QPointF(1, 0));  // armed, below the threshold
  chart.MouseMove(PixelOf(1) + QPointF(20, 0));
  chart.MouseRelease(Qt::LeftButton, false, PixelOf(1) + QPointF(20, 0));
  EXPECT_EQ(moves.size(), 1u);
  chart.MouseMove({200, 90});
  EXPECT_EQ(moves.size(), 2u);
}

struct WheelCase {
  int delta;
  bool downHandles, upHandles;
  int downCalls, upCalls;
  bool zoomed;
};

class WheelTest : public ChartEventsTest, public testing::WithParamInterface<WheelCase> {};

// The sign of the delta picks the handler: negative calls the down handler, positive the up
// handler, zero neither. A handler that sets handled to true stops the zoom. The nonzero rows give
// the two handlers opposite answers, so taking the answer from the wrong one would turn the
// expected zoom around.
TEST_P(WheelTest, PageHandlerComesBeforeTheZoom) {
  const WheelCase& c = GetParam();
  int down = 0;
  int up = 0;
  chart.OnMouseWheelDown = [&](ChartExModel&, bool, QPointF, bool& handled) {
    ++down;
    handled = c.downHandles;
  };
  chart.OnMouseWheelUp = [&](ChartExModel&, bool, QPointF, bool& handled) {
    ++up;
    handled = c.upHandles;
  };
  chart.MouseWheel(c.delta, false, {100, 50});
  EXPECT_EQ(down, c.downCalls);
  EXPECT_EQ(up, c.upCalls);
  EXPECT_EQ(chart.Zoomed(), c.zoomed);
}

INSTANTIATE_TEST_SUITE_P(Table, WheelTest,
                         testing::Values(WheelCase{-120, true, false, 1, 0, false},
                                         WheelCase{-120, false, true, 1, 0, true},
                                         WheelCase{120, false, true, 0, 1, false},
                                         WheelCase{120, true, false, 0, 1, true},
                                         WheelCase{0, false, false, 0, 0, false}));

// ---- value hint

class ValueHintTest : public ChartEventsTest {
 protected:
  // Italian writes a decimal comma, so the hints show 7,0 and not 7.0. The default locale belongs
  // to the whole process, so TearDown sets the C locale for the tests that run later.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

struct HintCase {
  int manageValueHint;
  bool xDateTime;
  const char* xDateTimeFormat;
  const char* yValueFormat;
  QPointF at;
  const char* hint;  // nullptr: the chart keeps its own hint
};

class ValueHintCaseTest : public ValueHintTest, public testing::WithParamInterface<HintCase> {};

// The hint text and ShowHint change together, and both must come back once the mouse is off the
// line. ShowHint therefore starts as false, which makes a flag left on visible.
TEST_P(ValueHintCaseTest, ShowsTheValuesUnderTheMouse) {
  const HintCase& c = GetParam();
  chart.SetManageValueHint(c.manageValueHint);
  chart.XDateTime = c.xDateTime;
  series.HintXDateTimeFormat = QString::fromUtf8(c.xDateTimeFormat);
  series.HintYValueFormat = QString::fromUtf8(c.yValueFormat);
  series.AddXY(14, 130);  // a line out of the top of the plot
  chart.Hint = QStringLiteral("the chart");
  chart.ShowHint = false;

  chart.MouseMove(c.at);
  if (c.hint) {
    EXPECT_EQ(chart.Hint, QString::fromUtf8(c.hint));
    EXPECT_TRUE(chart.ShowHint);
  } else {
    EXPECT_EQ(chart.Hint, QStringLiteral("the chart"));
    EXPECT_FALSE(chart.ShowHint);
  }
  chart.MouseMove({200, 90});  // off the line: the chart's own hint again
  EXPECT_EQ(chart.Hint, QStringLiteral("the chart"));
  EXPECT_FALSE(chart.ShowHint);
}

// Pixel (75, 47) is X 7.5 and Y 53, exactly on the line: 20 + 5.5 * 6. The extra point (14, 130)
// takes the line past Y 105 at X 13, which is pixel (130, -5): on the line but above the plot, so
// no hint. A format with an unclosed quote also leaves the chart's hint alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueHintCaseTest,
    testing::Values(HintCase{1, false, "", "", {70, 50}, "7,0 - 50,0"},
                    HintCase{2, false, "", "", {20, 80}, "2,0 - 20,0"},
                    HintCase{0, false, "", "", {70, 50}, nullptr},
                    HintCase{1, false, "", "0 '%'", {70, 50}, "7,0 - 50 %"},
                    // X values are days: 7.5 is noon
                    HintCase{1, true, "", "", {75, 47}, "12:00:00 - 53,0"},
                    HintCase{1, true, "hh'h'nn", "", {75, 47}, "12h00 - 53,0"},
                    HintCase{1, false, "", "0'", {70, 50}, nullptr},   // format fails
                    HintCase{1, false, "", "", {130, -5}, nullptr}));  // above the Y axis

// The second move is not exactly on the line: at X 7.1 the line is at pixel 49.4, and the mouse at
// 51 is near enough to stay on it. MouseLeave has to send the pending leave event, since no
// further move will come to do it.
TEST_F(ValueHintTest, EnterAndLeaveEventsFireWithoutAHintToo) {
  chart.SetManageValueHint(0);
  std::vector<std::string> events;
  series.OnMouseEnterEx = [&events](LineSeriesExModel&) { events.push_back("enter"); };
  series.OnMouseLeaveEx = [&events](LineSeriesExModel&) { events.push_back("leave"); };
  chart.MouseMove({70, 50});
  chart.MouseMove({71, 51});  // still on the line: no new enter
  chart.MouseMove({200, 90});
  chart.MouseMove({70, 50});
  chart.MouseLeave();  // the mouse left the chart
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));
}

// The hint passes from one series to the next without the chart's own text showing in between. The
// text to give back must stay "the chart": if the second series took the hint then showing for the
// chart's own, the values of the first would come back. At (71, 30) the first line is about 19
// pixels away.
TEST_F(ValueHintTest, TwoSeriesGiveTheChartItsOwnHintBack) {
  LineSeriesExModel other;
  chart.AddSeries(other);
  other.AddXY(7, 0);
  other.AddXY(7.1, 100);  // a steep line across the middle of the first
  chart.Hint = QStringLiteral("the chart");
  chart.MouseMove({70, 50});  // on both lines
  EXPECT_TRUE(chart.ShowHint);
  chart.MouseMove({71, 30});  // on the second only
  chart.MouseMove({200, 90});
  EXPECT_EQ(chart.Hint, QStringLiteral("the chart"));
  EXPECT_FALSE(chart.ShowHint);

  // A series that goes while its hint shows gives the hint back too.
  chart.MouseMove({71, 30});
  EXPECT_TRUE(chart.ShowHint);
  chart.RemoveSeries(other);
  EXPECT_EQ(chart.Hint, QStringLiteral("the chart"));
  EXPECT_FALSE(chart.ShowHint);
}

// The limits arrive unzoomed although the template is zoomed when it is copied, and the target
// does not count as zoomed afterwards. Date display and AllowZoom come along. The series, its
// points and the value hint setting stay those of the target.
TEST_F(ChartEventsTest, AxesCopiedFromATemplate) {
  ChartExModel templateChart;
  templateChart.SetXAxis(45000, 45001);
  templateChart.SetYAxis(0, 105);
  templateChart.XDateTime = true;
  templateChart.AllowZoom = false;
  templateChart.ZoomPercent(200);  // the template's own zoom is not copied
  chart.SetManageValueHint(0);
  chart.CopyAxesFrom(templateChart);
  EXPECT_EQ(chart.XMin(), 45000);
  EXPECT_EQ(chart.XMax(), 45001);
  EXPECT_EQ(chart.YMax(), 105);
  EXPECT_TRUE(chart.XDateTime);
  EXPECT_FALSE(chart.YDateTime);
  EXPECT_FALSE(chart.AllowZoom);
  EXPECT_FALSE(chart.Zoomed());
  EXPECT_EQ(chart.SeriesCount(), 1);
  EXPECT_EQ(series.Count(), 2);
  EXPECT_EQ(chart.ManageValueHint(), 0);
}

}  // namespace
