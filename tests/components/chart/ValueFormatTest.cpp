/*
 * Checks the two pattern formatters, one for numbers and one for day and time serials, through
 * tables of value, pattern and expected text. Each table row becomes its own test, and a row whose
 * text is nullptr expects the formatter to return no value. The number tests pass a decimal comma
 * and a thousands dot, the reverse of the pattern's own signs, so a sign copied straight from the
 * pattern would show up as wrong text.
 */
#include "ValueFormat.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
  double value;
  const char* pattern;
  const char* text;  // nullptr: the pattern fails
};

class NumberFormatTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormatTest, FollowsThePattern) {
  const NumberCase& c = GetParam();
  const std::optional<QString> text =
      FormatNumber(c.value, QString::fromUtf8(c.pattern), u',', u'.');
  // A refused pattern ends the test here, since there is no text to compare and the empty optional
  // must not be dereferenced.
  if (!c.text) {
    EXPECT_FALSE(text.has_value()) << c.pattern;
    return;
  }
  ASSERT_TRUE(text.has_value()) << c.pattern;
  EXPECT_EQ(*text, QString::fromUtf8(c.text)) << c.pattern << " " << c.value;
}

// Some rows pin less obvious rules. -0.004 rounds to zero and loses its minus. A second section
// formats negatives without adding a sign, so -5 under "0;(0)" gives (5), but when that section is
// empty the first one is used and the minus returns. 9.99 with one decimal rounds up to 10.0,
// which must carry into the exponent as 1,0E+1. An unclosed quote or a fourth section makes the
// pattern fail.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormatTest,
    testing::Values(NumberCase{12.5, "0.0#", "12,5"}, NumberCase{12.345, "0.0#", "12,35"},
                    NumberCase{12, "0.0#", "12,0"}, NumberCase{-0.004, "0.0#", "0,0"},
                    NumberCase{-3.25, "0.0#", "-3,25"}, NumberCase{0.5, "#.##", ",5"},
                    NumberCase{7, "000", "007"},
                    NumberCase{1234567.891, "#,##0.00", "1.234.567,89"},
                    NumberCase{999.999, "0.00", "1000,00"}, NumberCase{42, "0 'V'", "42 V"},
                    NumberCase{42, "\"x=\"0", "x=42"}, NumberCase{-5, "0;(0)", "(5)"},
                    NumberCase{0, "0.0;-0.0;'none'", "none"}, NumberCase{-5, "0;;z", "-5"},
                    NumberCase{12345, "0.00E+00", "1,23E+04"},
                    NumberCase{0.00012, "0.0E-0", "1,2E-4"}, NumberCase{9.99, "0.0E+0", "1,0E+1"},
                    NumberCase{1, "0.0'", nullptr}, NumberCase{1, "0;0;0;0", nullptr}));

// The serial counts days in its whole part and holds the time of day in its fraction, so 0.25 is
// 06:00.
struct TimeCase {
  double serial;
  const char* pattern;
  const char* text;
};

class DayTimeFormatTest : public testing::TestWithParam<TimeCase> {};

TEST_P(DayTimeFormatTest, FollowsThePattern) {
  const TimeCase& c = GetParam();
  const std::optional<QString> text = FormatDayTime(c.serial, QString::fromUtf8(c.pattern));
  if (!c.text) {
    EXPECT_FALSE(text.has_value()) << c.pattern;
    return;
  }
  ASSERT_TRUE(text.has_value()) << c.pattern;
  EXPECT_EQ(*text, QString::fromUtf8(c.text)) << c.pattern << " " << c.serial;
}

// 45000 is 2023-03-15 (a Wednesday); .5625 is 13:30.
constexpr double kDay = 45000;
constexpr double kSecond = 1.0 / 86400;

// "m" depends on its neighbours: after an hour it means minutes ("h:m" gives 13:30), elsewhere the
// month ("d.m.yy" gives 15.3.23), while "n" gives minutes in these rows. An am/pm or A/P mark
// switches the hour to the 12-hour clock, so 13:30 becomes "1 pm". An unclosed quote fails, and so
// does a serial as large as 1e12.
INSTANTIATE_TEST_SUITE_P(
    Table, DayTimeFormatTest,
    testing::Values(TimeCase{kDay + 0.5625 + 7 * kSecond, "hh':'nn':'ss", "13:30:07"},
                    TimeCase{kDay + 0.5625, "h:m", "13:30"}, TimeCase{kDay, "hh:mm", "00:00"},
                    TimeCase{kDay + 0.5625, "dd/mm/yyyy hh:nn", "15/03/2023 13:30"},
                    TimeCase{kDay, "d.m.yy", "15.3.23"}, TimeCase{kDay + 0.5625, "h am/pm", "1 pm"},
                    TimeCase{kDay + 0.25, "hh A/P", "06 A"},
                    TimeCase{kDay + 0.5 + 0.25 * kSecond, "ss.zzz", "00.250"},
                    TimeCase{kDay + 0.5625, "HH'h':NN'm'", "13h:30m"},
                    // Just before midnight rounds into the next day, not to 24:00.
                    TimeCase{kDay + 1 - 1e-10, "dd hh:nn", "16 00:00"},
                    TimeCase{kDay, "'unclosed", nullptr}, TimeCase{1e12, "hh", nullptr}));

}  // namespace
