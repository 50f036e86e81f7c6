/*
 * Checks FloatToText and TextToFloat, the conversions between a double and its text with a given
 * decimal separator. Each has a table of cases run as separate tests, and a last test sends values
 * through both. Text that is not a complete, finite number gives no value.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FormatCase {
  double value;
  char separator;
  const char* text;
};

class FloatToTextTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FloatToTextTest, ShowsGeneralForm) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FloatToText(c.value, QChar(c.separator)).toStdString(), c.text);
}

// Fifteen significant digits are kept, so 0.1 + 0.2, stored slightly above 0.3, shows as "0.3".
// The exponent form starts at 1E15 and is used for 1E-5, while 123456789012345 and 0.0001 are
// still written out.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatToTextTest,
    testing::Values(FormatCase{0, '.', "0"}, FormatCase{2.5, ',', "2,5"},
                    FormatCase{-0.25, '.', "-0.25"}, FormatCase{1000, '.', "1000"},
                    FormatCase{0.1, '.', "0.1"}, FormatCase{0.0001, '.', "0.0001"},
                    FormatCase{1e-5, '.', "1E-5"}, FormatCase{1.5e-7, ',', "1,5E-7"},
                    FormatCase{123456789012345, '.', "123456789012345"},
                    FormatCase{1e15, '.', "1E15"}, FormatCase{1.0 / 3, '.', "0.333333333333333"},
                    FormatCase{2.0 / 3 * 100, '.', "66.6666666666667"},
                    FormatCase{0.1 + 0.2, '.', "0.3"}));

TEST(FloatToText, NotFiniteValues) {
  EXPECT_EQ(FloatToText(std::numeric_limits<double>::infinity(), '.'), "INF");
  EXPECT_EQ(FloatToText(-std::numeric_limits<double>::infinity(), '.'), "-INF");
  EXPECT_EQ(FloatToText(std::nan(""), '.'), "NAN");
}

struct ParseCase {
  const char* text;
  char separator;
  // Empty when the text must be refused, which keeps a refusal apart from a parsed 0.
  std::optional<double> value;
};

class TextToFloatTest : public testing::TestWithParam<ParseCase> {};

TEST_P(TextToFloatTest, Parses) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(TextToFloat(QString::fromUtf8(c.text), QChar(c.separator)), c.value) << c.text;
}

// Space around the number is ignored, and digits may be missing on one side of the separator: ",5"
// is 0.5 and "5," is 5. The other separator is refused, not taken as a thousands mark, so
// "1,000.5" has no value. So are a number too large for a double, the words for infinity and
// not-a-number, and digits other than 0 to 9.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToFloatTest,
    testing::Values(ParseCase{"2,5", ',', 2.5}, ParseCase{"2.5", ',', std::nullopt},
                    ParseCase{"2.5", '.', 2.5}, ParseCase{" \t-7 \n", '.', -7.0},
                    ParseCase{"+3", '.', 3.0}, ParseCase{"1E-5", '.', 1e-5},
                    ParseCase{"1,5e3", ',', 1500.0}, ParseCase{",5", ',', 0.5},
                    ParseCase{"5,", ',', 5.0}, ParseCase{"", '.', std::nullopt},
                    ParseCase{"-", '.', std::nullopt}, ParseCase{"1,000.5", '.', std::nullopt},
                    ParseCase{"1e", '.', std::nullopt}, ParseCase{"e5", '.', std::nullopt},
                    ParseCase{"1-2", '.', std::nullopt}, ParseCase{"inf", '.', std::nullopt},
                    ParseCase{"nan", '.', std::nullopt}, ParseCase{"1e999", '.', std::nullopt},
                    ParseCase{"١٢", '.', std::nullopt}));

TEST(NumberText, RoundTripsFifteenDigits) {
  // Each value has at most fifteen significant digits, so its text loses nothing.
  for (double v : {0.1, 12.345, -9876.54321, 1e-5, 6e-8, 4.35}) {
    EXPECT_DOUBLE_EQ(*TextToFloat(FloatToText(v, ','), ','), v);
  }
}

}  // namespace
