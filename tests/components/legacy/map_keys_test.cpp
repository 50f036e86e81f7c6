// The 3-D map's keys and edits without drawing: the camera commands and
// their limits, the arrows' selection with its remap, and the raise,
// lower, bump, dent and edit panel changes on an element table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "legacy/map_edits.h"
#include "legacy/map_view.h"

namespace reefdesk::test {
namespace {

using TTable = std::vector<std::vector<double>>;

// Presents a table as the read and write functions the edits work on, with row and column from 0.
// Reading outside gives nullopt, which lets an edit run over the border; writing has no such
// check, so an edit must read a cell first. The table is held by reference and must outlive the
// result. The row is tested before table[0] is used, so an empty table can be read too.
TMapElements Over(TTable& table) {
  return {[&table](int row, int column) -> std::optional<double> {
            if (row < 0 || column < 0 || row >= static_cast<int>(table.size()) ||
                column >= static_cast<int>(table[0].size()))
              return std::nullopt;
            return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
          },
          [&table](int row, int column, double value) {
            table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = value;
          }};
}

TEST(MapView, AngleLimitsAndReset) {
  TMapView view;
  // A press turns by 3 degrees, so ten presses reach 30, the upper limit, and the eleventh changes
  // nothing.
  for (int press = 0; press < 10; ++press) view.CommandKey('a');
  EXPECT_DOUBLE_EQ(view.Camera().Angle, 30);
  view.CommandKey('a');
  EXPECT_DOUBLE_EQ(view.Camera().Angle, 30);

  TMapView down;
  // The lower limit is -99, not the mirror of 30: 32 presses give -96 and the 33rd gives -99.
  for (int press = 1; press <= 33; ++press) {
    down.CommandKey('d');
    if (press == 32) {
      EXPECT_DOUBLE_EQ(down.Camera().Angle, -96);
    }
  }
  EXPECT_DOUBLE_EQ(down.Camera().Angle, -99);
  EXPECT_TRUE(down.ArrowsRemapped());

  down.CommandKey('z');
  down.CommandKey('c');
  down.CommandKey('w');
  EXPECT_FLOAT_EQ(down.Camera().EyeY, 3);
  EXPECT_FLOAT_EQ(down.Camera().Tilt, 0.038f);
  // The step forward is 0.5 along a fixed heading of -0.35 radians, to about x 0.679 and z -2.470.
  // The map's angle is -99 at this point and does not enter into it.
  EXPECT_FLOAT_EQ(down.Camera().EyeX, 0.85f + 0.5f * std::sin(-0.35f));
  EXPECT_FLOAT_EQ(down.Camera().EyeZ, -2.0f - 0.5f * std::cos(-0.35f));
  down.CommandKey('r');
  EXPECT_DOUBLE_EQ(down.Camera().Angle, 0);
  EXPECT_FLOAT_EQ(down.Camera().EyeY, 2);
  EXPECT_FLOAT_EQ(down.Camera().Tilt, 0.028f);
  EXPECT_FALSE(down.ArrowsRemapped());

  // the reset view is limited and taken by "r", which sets the remap too
  down.SetResetView({-120, 1, 2, 3, 0.5f});
  EXPECT_DOUBLE_EQ(down.ResetView().Angle, -99);
  EXPECT_DOUBLE_EQ(down.Camera().Angle, 0);
  down.CommandKey('r');
  EXPECT_DOUBLE_EQ(down.Camera().Angle, -99);
  EXPECT_TRUE(down.ArrowsRemapped());
  EXPECT_FALSE(down.CommandKey('q'));

  TMapView custom;
  // The nine characters replace the whole set, so the old letters stop working. The second one
  // takes over the part of "a" and adds 3 degrees.
  custom.SetKeyboardCommand({'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  EXPECT_FALSE(custom.CommandKey('a'));
  EXPECT_TRUE(custom.CommandKey('2'));
  EXPECT_DOUBLE_EQ(custom.Camera().Angle, 3);
}

TEST(MapView, ArrowsMoveAndWidenTheSelection) {
  TMapView view;
  // The last two arguments are the limits, 4 columns and 3 rows. The selection counts from 1 and
  // starts at column 1, row 1.
  view.Arrow(TMapArrow::Right, false, 4, 3);
  view.Arrow(TMapArrow::Down, false, 4, 3);
  EXPECT_EQ(view.Selection().Left, 2);
  EXPECT_EQ(view.Selection().Top, 2);
  view.Arrow(TMapArrow::Right, true, 4, 3);
  view.Arrow(TMapArrow::Right, true, 4, 3);
  view.Arrow(TMapArrow::Right, true, 4, 3);  // stays at the last column
  view.Arrow(TMapArrow::Down, true, 4, 3);
  EXPECT_EQ(view.Selection().Right, 4);
  EXPECT_EQ(view.Selection().Bottom, 3);
  // The block of columns 2..4 and rows 2..3 first shrinks to column 2, row 2; the move then leads
  // to column 1, still in row 2.
  view.Arrow(TMapArrow::Left, false, 4, 3);  // collapses to the top-left cell, then moves
  EXPECT_EQ(view.Selection().Left, 1);
  EXPECT_EQ(view.Selection().Right, 1);
  EXPECT_EQ(view.Selection().Top, 2);
  EXPECT_EQ(view.Selection().Bottom, 2);
  view.Arrow(TMapArrow::Left, false, 4, 3);
  EXPECT_EQ(view.Selection().Left, 1);

  // below -40 the arrows turn: Up moves left, Right moves up
  view.Arrow(TMapArrow::Right, false, 4, 3);
  for (int press = 0; press < 14; ++press) view.CommandKey('d');
  ASSERT_TRUE(view.ArrowsRemapped());
  view.Arrow(TMapArrow::Up, false, 4, 3);
  EXPECT_EQ(view.Selection().Left, 1);
  EXPECT_EQ(view.Selection().Top, 2);
  view.Arrow(TMapArrow::Right, false, 4, 3);
  EXPECT_EQ(view.Selection().Top, 1);
  view.Arrow(TMapArrow::Down, false, 4, 3);
  EXPECT_EQ(view.Selection().Left, 2);
}

TEST(MapEdits, BumpAndDentOnAFiveByFiveTable) {
  // Fills the table with 10 and then sets the centre. Each entry in others is row, column, value,
  // counted from 0.
  const auto filled = [](double centre, std::vector<std::array<int, 3>> others = {}) {
    TTable table(5, std::vector<double>(5, 10));
    table[2][2] = centre;
    for (const auto& [row, column, value] : others)
      table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = value;
    return table;
  };
  struct TCase {
    const char* Name;
    TTable Start;
    bool Bump;
    // A bump adds 1 to the centre, 2 to the four cells beside it and 1 to those two steps away,
    // diagonals included. In the cases that stop, row 1 is walked from the left: cell 1,1 is
    // already changed when its neighbour would become 0, by 1 - 1 or -1 + 1. What was written
    // stays and the rest is untouched; by then the bump has raised the centre to 21, while the
    // dent has left it at 5.
    TTable Expected;
  } const cases[] = {
      {"bump",
       filled(20),
       true,
       {{10, 10, 11, 10, 10},
        {10, 11, 12, 11, 10},
        {11, 12, 21, 12, 11},
        {10, 11, 12, 11, 10},
        {10, 10, 11, 10, 10}}},
      {"dent",
       filled(5),
       false,
       {{10, 10, 9, 10, 10},
        {10, 9, 8, 9, 10},
        {9, 8, 3, 8, 9},
        {10, 9, 8, 9, 10},
        {10, 10, 9, 10, 10}}},
      {"a dent on a peak lowers only the peak, once a pass", filled(20), false, filled(17)},
      {"dent stops at a neighbour that would become 0", filled(5, {{1, 3, 1}}), false,
       filled(5, {{1, 1, 9}, {1, 2, 9}, {1, 3, 1}})},
      {"bump stops at a neighbour that would become 0", filled(20, {{1, 2, -1}}), true,
       filled(21, {{1, 1, 11}, {1, 2, -1}})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A copy, since the edit writes into the table and the cases are const.
    TTable table = c.Start;
    if (c.Bump)
      MapBump(Over(table), 2, 2);
    else
      MapDent(Over(table), 2, 2);
    EXPECT_EQ(table, c.Expected);
  }

  TTable corner(5, std::vector<double>(5, 10));  // the passes skip what lies outside
  corner[0][0] = 20;
  // The same pattern cut to one quarter. A cell outside is passed over and the rest goes on,
  // unlike a neighbour that would become 0, which ends the edit.
  MapBump(Over(corner), 0, 0);
  EXPECT_EQ(corner[0], (std::vector<double>{21, 12, 11, 10, 10}));
  EXPECT_EQ(corner[1], (std::vector<double>{12, 11, 10, 10, 10}));
  EXPECT_EQ(corner[2], (std::vector<double>{11, 10, 10, 10, 10}));
}

TEST(MapEdits, StepsAndPanelModesOnASelection) {
  // The order is left, top, right, bottom, counted from 1, while the table counts from 0. The
  // edits must therefore touch table[0][1], table[0][2], table[1][1] and table[1][2].
  const TMapSelection block{2, 1, 3, 2};  // columns 2..3, rows 1..2
  struct TCase {
    const char* Name;
    std::function<void(const TMapElements&)> Edit;
    // The first column and the last row lie outside the block and must come through unchanged.
    // Percentage 50 adds half of the old value: 20 gives 30, 40 gives 60, 50 gives 75 and 60 gives
    // 90.
    TTable Expected;
  } const cases[] = {
      {"raise",
       [&](const TMapElements& e) { MapStepSelection(e, block, 1); },
       {{10, 21, 41}, {30, 51, 61}, {70, 80, 90}}},
      {"lower",
       [&](const TMapElements& e) { MapStepSelection(e, block, -1); },
       {{10, 19, 39}, {30, 49, 59}, {70, 80, 90}}},
      {"absolute",
       [&](const TMapElements& e) { MapApplyPanel(e, block, TMapPanelMode::Absolute, 7); },
       {{10, 7, 7}, {30, 7, 7}, {70, 80, 90}}},
      {"relative",
       [&](const TMapElements& e) { MapApplyPanel(e, block, TMapPanelMode::Relative, -5); },
       {{10, 15, 35}, {30, 45, 55}, {70, 80, 90}}},
      {"percentage",
       [&](const TMapElements& e) { MapApplyPanel(e, block, TMapPanelMode::Percentage, 50); },
       {{10, 30, 60}, {30, 75, 90}, {70, 80, 90}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Built anew in the loop, so each edit starts from the same numbers.
    TTable table{{10, 20, 40}, {30, 50, 60}, {70, 80, 90}};
    c.Edit(Over(table));
    EXPECT_EQ(table, c.Expected);
  }
}

}  // namespace
}  // namespace reefdesk::test
