#include "LabelPlacement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
  TLabelPosition position;
  TAlignment alignment;
  QSize label;
  QPoint expected;
};

// A control at (200, 50) of 64 x 20 pixels, spacing 80.
class PlaceLabelTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceLabelTest, PlacesBesideTheControl) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(PlaceLabel(QRect(200, 50, 64, 20), c.label, c.position, 80, c.alignment), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PlaceLabelTest,
                         testing::Values(
                             // Left of the control: the left edge 80 pixels left of it, centred
                             // vertically; right-aligned it ends there: 200 - 80 - 120 = 0.
                             PlacementCase{lpLeft, taLeftJustify, {120, 14}, {120, 53}},
                             PlacementCase{lpLeft, taRightJustify, {120, 14}, {0, 53}},
                             PlacementCase{lpLeft, taCenter, {120, 14}, {60, 53}},
                             // A label taller than its control sits higher by half the difference,
                             // rounded toward zero: (20 - 25) / 2 = -2.
                             PlacementCase{lpLeft, taLeftJustify, {120, 25}, {120, 48}},
                             PlacementCase{lpRight, taLeftJustify, {30, 14}, {344, 53}},
                             PlacementCase{lpRight, taRightJustify, {30, 14}, {314, 53}},
                             PlacementCase{lpRight, taCenter, {31, 14}, {329, 53}},
                             PlacementCase{lpAbove, taLeftJustify, {30, 14}, {200, -44}},
                             PlacementCase{lpAbove, taRightJustify, {30, 14}, {234, -44}},
                             PlacementCase{lpBelow, taCenter, {31, 14}, {216, 150}},
                             // (64 - 101) / 2 rounds toward zero to -18.
                             PlacementCase{lpBelow, taCenter, {101, 14}, {182, 150}}));

}  // namespace
