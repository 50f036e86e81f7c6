/*
 * Checks the arithmetic and key filtering of a numeric field without any widget. Values pass first
 * through clamping and then through rounding to a multiple of the step, and the limits matter in
 * both stages. A minimum and maximum that are both 0 mean no limits, and a step of 0 means no
 * rounding. The range hint and the character filter work from the same four settings.
 */
#include "NumericRules.h"

#include <gtest/gtest.h>

namespace {

NumericRules Rules(double min, double max, double step, bool disable = false) {
  NumericRules rules;
  rules.MinValue = min;
  rules.MaxValue = max;
  rules.Precision = step;
  rules.DisableLimits = disable;
  return rules;
}

struct RoundCase {
  double min, max, step;
  bool disable;
  double typed;
  double expected;
};

class RangeValueTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RangeValueTest, ClampsThenRoundsTowardTheRange) {
  const RoundCase& c = GetParam();
  const NumericRules rules = Rules(c.min, c.max, c.step, c.disable);
  // Clamping has to come first, as rounding then picks a multiple inside the range: 97 becomes 95,
  // the tie would go up to 100, and 90 is taken instead.
  EXPECT_DOUBLE_EQ(rules.RoundedValue(rules.LimitedValue(c.typed)), c.expected) << c.typed;
}

// With limits disabled, 97 is neither clamped nor pulled back inside, so it rounds to 100. In the
// last row a maximum of -2 still applies to a typed 0.
INSTANTIATE_TEST_SUITE_P(
    Table, RangeValueTest,
    testing::Values(RoundCase{0, 0, 0.5, false, 2.3, 2.5}, RoundCase{0, 0, 0.5, false, 2.25, 2.5},
                    RoundCase{0, 0, 0.5, false, 2.2, 2.0}, RoundCase{1, 100, 1, false, 150, 100},
                    RoundCase{1, 100, 1, false, 0, 1}, RoundCase{0, 100, 0, false, -5, 0},
                    // 3 is clamped to 5, whose nearer multiple 0 lies outside: 10.
                    RoundCase{5, 95, 10, false, 3, 10}, RoundCase{5, 95, 10, false, 97, 90},
                    RoundCase{5, 95, 10, false, 44, 40}, RoundCase{5, 95, 10, false, 45, 50},
                    RoundCase{0, 0, 0, false, -1234.5, -1234.5},
                    RoundCase{5, 95, 10, true, 97, 100}, RoundCase{-10, -2, 0, false, 0, -2}));

TEST(NumericRules, UpAndDownMultiples) {
  // 1.1 / 0.25 = 4.4 steps, so up gives 5 steps, 1.25, and down gives 4 steps, 1.0.
  const NumericRules rules = Rules(0, 0, 0.25);
  EXPECT_DOUBLE_EQ(rules.RoundedUpValue(1.1), 1.25);
  EXPECT_DOUBLE_EQ(rules.RoundedDownValue(1.1), 1.0);
  EXPECT_DOUBLE_EQ(Rules(0, 0, 0).RoundedUpValue(1.1), 1.1);
}

TEST(NumericRules, NearestMultipleIgnoresTheLimits) {
  EXPECT_DOUBLE_EQ(Rules(5, 95, 10).NearestMultiple(5), 10);  // a tie goes up
  EXPECT_DOUBLE_EQ(Rules(5, 95, 10).NearestMultiple(4), 0);
}

TEST(NumericRules, RangeHint) {
  EXPECT_EQ(Rules(1, 1000, 1).RangeHint(u'.'), QStringLiteral("{1 \u00F7 1000}"));
  EXPECT_EQ(Rules(0, 50, 0).RangeHint(u','), QStringLiteral("{0 \u00F7 50}"));
  // The hint shows the outermost multiples inside the limits: 0.3 goes up to 0.5 and 9.9 down to
  // 9.5.
  EXPECT_EQ(Rules(0.3, 9.9, 0.5).RangeHint(u','), QStringLiteral("{0,5 \u00F7 9,5}"));
  EXPECT_EQ(Rules(0, 0, 1).RangeHint(u'.'), QString());
  EXPECT_EQ(Rules(0, 50, 0, true).RangeHint(u'.'), QStringLiteral("{0 \u00F7 50}"));
}

struct FilterCase {
  double min, max, step;
  const char* text;
  // Doubles as the cursor position when nothing is selected.
  int selectionStart;
  const char* selected;
  char typed;
  char expected;  // 0 = refused
};

class FilterCharacterTest : public testing::TestWithParam<FilterCase> {};

// Comma as the decimal separator, the full stop as the thousands separator.
TEST_P(FilterCharacterTest, FollowsTheRules) {
  const FilterCase& c = GetParam();
  const QChar result =
      Rules(c.min, c.max, c.step)
          .FilterCharacter(QChar(c.typed), QString::fromLatin1(c.text), c.selectionStart,
                           QString::fromLatin1(c.selected), u',', u'.');
  EXPECT_EQ(result, QChar(c.expected)) << c.text << " + " << c.typed;
}

// A minus passes only at the start, when negative numbers are possible and no other minus remains.
// Selecting "-1" in "-12" frees the place, since the typed character replaces the selection.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterCharacterTest,
    testing::Values(
        FilterCase{0, 0, 0, "12", 2, "", '7', '7'}, FilterCase{0, 0, 0, "12", 2, "", '\b', '\b'},
        FilterCase{0, 0, 0, "12", 2, "", 'a', 0}, FilterCase{0, 0, 0, "12", 2, "", ' ', 0},
        FilterCase{0, 0, 0, "12", 2, "", '\x16', 0}, FilterCase{0, 0, 0.5, "12", 2, "", ',', ','},
        FilterCase{0, 0, 0.5, "12", 2, "", '.', ','},    // thousands -> decimal
        FilterCase{0, 0, 0, "1,2", 3, "", ',', 0},       // one separator only
        FilterCase{0, 0, 0, "1,2", 0, "1,2", ',', ','},  // unless it is selected
        FilterCase{0, 0, 1, "12", 2, "", ',', 0},        // whole-number step
        FilterCase{0, 0, 1e-5, "12", 2, "", ',', 0},     // "1E-5" has no separator
        FilterCase{0, 0, 0, "12", 0, "", '-', '-'},
        FilterCase{0, 0, 0, "12", 1, "", '-', 0},  // not at the start
        FilterCase{0, 100, 0, "12", 0, "", '-', 0}, FilterCase{-5, 100, 0, "12", 0, "", '-', '-'},
        FilterCase{0, 0, 0, "-12", 0, "", '-', 0}, FilterCase{0, 0, 0, "-12", 0, "-1", '-', '-'}));

}  // namespace
