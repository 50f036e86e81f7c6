/*
 * Checks FormatFloat against a table of patterns, each run as its own test with a comma as decimal
 * separator and a point between thousands.
 */
#include "FormatFloat.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
  const char* format;
  double value;
  const char* text;
};

class FormatFloatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFloatTest, FormatsAsThePatternSays) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value, u',', u'.'),
            QString::fromUtf8(c.text))
      << c.format << " " << c.value;
}

// A # drops a digit that is not needed, so 0.5 gives ",5" and 0 gives nothing, while 0 keeps its
// place. Halves round away from zero: 12.25 gives "12,3". Sections split by semicolons serve
// positive, negative and zero values, and the negative one gets no minus sign of its own, so -5
// gives "(5)". A mantissa that rounds up to ten moves the exponent: 9.96 gives "1,0E1".
INSTANTIATE_TEST_SUITE_P(
    Table, FormatFloatTest,
    testing::Values(FormatCase{"0.00", 3.14159, "3,14"}, FormatCase{"0.00", -0.001, "0,00"},
                    FormatCase{"#.##", 0.5, ",5"}, FormatCase{"0.0#", 2.5, "2,5"},
                    FormatCase{"0.0#", 2.456, "2,46"}, FormatCase{"000", 7, "007"},
                    FormatCase{"#,##0", 1234567, "1.234.567"},
                    FormatCase{"0.0 'mV'", 12.25, "12,3 mV"}, FormatCase{"0;(0);'zero'", -5, "(5)"},
                    FormatCase{"0;(0);'zero'", 0, "zero"}, FormatCase{"0;(0)", 5, "5"},
                    FormatCase{"0", -12.7, "-13"}, FormatCase{"0.00E+00", 12345, "1,23E+04"},
                    FormatCase{"0.0E-0", 0.00125, "1,3E-3"}, FormatCase{"0.0E-0", 9.96, "1,0E1"},
                    FormatCase{"#", 0, ""}));

}  // namespace
