/*
 * Checks how a form is fitted to a screen. ScaleRule() chooses a ratio of screen to form, or none,
 * TScale applies it to a length, and ScaleGrid() applies it to a table's cells.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>

#include "scale_rule.h"

namespace reefdesk {
namespace {

TEST(ScaleRuleTest, ScreensOfTheDesignWidthOrHeightAreLeftAlone) {
  const QSize form(800, 600);
  struct Case {
    QSize screen;
    std::optional<TScale> scale;
  };
  // One matching dimension is enough for no scale. Otherwise the smaller ratio wins, also when
  // shrinking: 640 x 400 gives 0.8 against 0.667, so the heights.
  const Case cases[] = {
      {{800, 768}, std::nullopt},        {{1024, 600}, std::nullopt}, {{800, 600}, std::nullopt},
      {{1280, 1024}, TScale{1280, 800}},  // 1.6 against 1.7067: the widths
      {{1920, 1080}, TScale{1080, 600}},  // 2.4 against 1.8: the heights
      {{1024, 768}, TScale{768, 600}},    // a tie takes the heights
      {{640, 400}, TScale{400, 600}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleRule(c.screen, form), c.scale) << c.screen.width() << "x" << c.screen.height();
  }
  EXPECT_EQ(TScale({1280, 800}).Apply(380), 608);
  // 139 * 1280 / 800 is 222.4, kept as 222. Dividing first in integers would give 1 and leave 139.
  EXPECT_EQ(TScale({1280, 800}).Apply(139), 222);  // product first, then the division
}

TEST(ScaleRuleTest, AFittedGridTakesTheSizeOfItsScaledCells) {
  QTableWidget grid(3, 2);
  grid.verticalHeader()->hide();
  grid.horizontalHeader()->hide();
  // Keeps the style's own minimum from overriding the row height of 20.
  grid.verticalHeader()->setMinimumSectionSize(1);
  grid.verticalHeader()->setDefaultSectionSize(20);
  grid.horizontalHeader()->resizeSection(0, 100);
  grid.horizontalHeader()->resizeSection(1, 50);
  ScaleGrid(grid, TScale{3, 2}, TGridFit::Fit);
  EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 30);
  EXPECT_EQ(grid.horizontalHeader()->sectionSize(0), 150);
  EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), 75);
  const int frame = 2 * grid.frameWidth();
  // Each cell counts one pixel more than its scaled size.
  EXPECT_EQ(grid.width(), 151 + 76 + frame);
  EXPECT_EQ(grid.height(), 31 * 3 + frame);

  QTableWidget columnsOnly(3, 2);
  columnsOnly.verticalHeader()->setDefaultSectionSize(20);
  columnsOnly.horizontalHeader()->resizeSection(0, 100);
  const QSize before = columnsOnly.size();
  ScaleGrid(columnsOnly, TScale{3, 2}, TGridFit::ColumnsOnly);
  EXPECT_EQ(columnsOnly.horizontalHeader()->sectionSize(0), 150);
  EXPECT_EQ(columnsOnly.verticalHeader()->defaultSectionSize(), 20);
  EXPECT_EQ(columnsOnly.size(), before);
}

}  // namespace
}  // namespace reefdesk
