// Linear and custom conversions and the any-separator number parse.
#include "datamodel/transformations.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

namespace reefdesk {
namespace {

// Coefficients with one pair of matching values, used in both directions: user = (a * device + b)
// / (c * device + d).
struct LinearCase {
  const char* name;
  double a, b, c, d;
  double device;
  double user;
};

// The rational case has all four coefficients in play: (2 * 5 + 1) / (1 * 5 + 3) = 11 / 8. The
// date case only adds, 4000 + 36526 = 40526, and the tenths only divide, 253 / 10 = 25.3.
TEST(LinearTransformation, ConvertsBothWaysAsInverses) {
  const LinearCase cases[] = {
      {"identity", 1, 0, 0, 1, 123.5, 123.5},
      {"date serial", 1, 36526, 0, 1, 4000, 40526},
      {"tenths of a degree", 1, 0, 0, 10, 253, 25.3},
      {"rational", 2, 1, 1, 3, 5, 11.0 / 8.0},
  };
  for (const LinearCase& c : cases) {
    SCOPED_TRACE(c.name);
    TLinearTransformation t;
    t.CoeffA = c.a;
    t.CoeffB = c.b;
    t.CoeffC = c.c;
    t.CoeffD = c.d;
    // Starts at a value that no case expects, so a conversion that reports success without writing
    // is noticed.
    double user = -1;
    ASSERT_EQ(t.Transform(c.device, user), trOk);
    EXPECT_DOUBLE_EQ(user, c.user);
    double device = -1;
    ASSERT_EQ(t.AntiTransform(c.user, device), trOk);
    // The way back divides by a difference of rounded values, so it is compared with a tolerance.
    EXPECT_NEAR(device, c.device, 1e-9);
  }
}

// Each direction has its own denominator: with C = 0 the way to the user value divides by D and
// the way back by A. One may fail while the other works, and the 7 shows that a failure leaves the
// caller's value alone.
TEST(LinearTransformation, ZeroDenominatorReportsOneAndWritesNothing) {
  TLinearTransformation noInverse;  // A = 0, C = 0: no way back
  noInverse.CoeffA = 0;
  double out = 7;
  EXPECT_EQ(noInverse.AntiTransform(3, out), trZeroDenominator);
  EXPECT_EQ(out, 7);

  TLinearTransformation noForward;  // C = 0, D = 0
  noForward.CoeffD = 0;
  EXPECT_EQ(noForward.Transform(3, out), trZeroDenominator);
  EXPECT_EQ(out, 7);
}

// Enabled is looked at before coefficients and handlers. Otherwise the linear one would report a
// zero denominator, the bare one a missing handler, and the third would return 99.
TEST(Transformations, DisabledOnesCopyTheirInputWithOrWithoutHandlers) {
  TLinearTransformation linear;
  linear.CoeffD = 0;  // would fail if it ran
  linear.Enabled = false;
  TCustomTransformation bare;
  bare.Enabled = false;
  TCustomTransformation handled;
  handled.Enabled = false;
  handled.OnConvertToUser = [](TCustomTransformation&, int, double& v) { v = 99; };
  handled.OnConvertToEcu = [](TCustomTransformation&, double, int& v) { v = 99; };
  // The calls go through the base class, so one loop covers both kinds.
  for (TBaseTransformation* t :
       std::initializer_list<TBaseTransformation*>{&linear, &bare, &handled}) {
    double out = 0;
    EXPECT_EQ(t->Transform(12.75, out), trOk);
    EXPECT_EQ(out, 12.75);
    EXPECT_EQ(t->AntiTransform(-3.5, out), trOk);
    EXPECT_EQ(out, -3.5);
  }
}

// An enabled transformation without a handler is an error, unlike a disabled one, and the 5 must
// survive both calls.
TEST(CustomTransformation, WithoutHandlersReportsTwoAndLeavesTheOutValue) {
  TCustomTransformation t;
  double out = 5;
  EXPECT_EQ(t.Transform(1, out), trNoHandler);
  EXPECT_EQ(t.AntiTransform(1, out), trNoHandler);
  EXPECT_EQ(out, 5);
}

// A handler gets its out value preset by the caller, so one that writes nothing leaves a defined
// result.
TEST(CustomTransformation, HandlersSeeTruncatedIntegersAndThePresetOutValue) {
  TCustomTransformation t;
  int seenEcu = 0;
  double seenPreset = 0;
  t.OnConvertToUser = [&](TCustomTransformation&, int ecu, double& converted) {
    seenEcu = ecu;
    seenPreset = converted;
    converted = ecu * 2.0;
  };
  // The negative value tells truncation from rounding down, which would give -13.
  for (auto [device, truncated] : {std::pair{12.9, 12}, std::pair{-12.9, -12}}) {
    double user = 4.25;  // the caller's preset
    EXPECT_EQ(t.Transform(device, user), trOk);
    EXPECT_EQ(seenEcu, truncated);
    EXPECT_EQ(seenPreset, 4.25);
    EXPECT_EQ(user, truncated * 2.0);
  }

  int preset = 0;
  t.OnConvertToEcu = [&](TCustomTransformation&, double userValue, int& converted) {
    preset = converted;
    converted = static_cast<int>(userValue * 10);
  };
  // The handler's out value is an integer, so the preset -7.8 reaches it truncated as -7. The
  // answer is then 3.3 * 10 = 33, handed back as a double.
  double device = -7.8;  // the caller presets its out value to the user value
  EXPECT_EQ(t.AntiTransform(3.3, device), trOk);
  EXPECT_EQ(preset, -7);
  EXPECT_EQ(device, 33);
}

// The default locale belongs to the whole process, so it is put back after each test, also after a
// failed one, and does not leak into later tests.
class AnySeparator : public ::testing::Test {
 protected:
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// A single dot or comma is the decimal separator whatever the locale says: "1.5" under German is
// 1.5 and not 15, although the dot groups thousands there. Text with both separators is refused,
// and a refusal leaves the 42 in place.
TEST_F(AnySeparator, ParsesEitherSeparatorUnderEitherLocale) {
  struct Case {
    QLocale::Language language;
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {QLocale::English, "3,25", true, 3.25},    {QLocale::English, "1.5", true, 1.5},
      {QLocale::German, "1.5", true, 1.5},       {QLocale::German, "1,5", true, 1.5},
      {QLocale::English, "1.234,5", false, 0},   {QLocale::German, "1.234,5", false, 0},
      {QLocale::English, "abc", false, 0},       {QLocale::English, "", false, 0},
      {QLocale::German, "-0,125", true, -0.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QLocale::setDefault(QLocale(c.language));
    double value = 42;
    EXPECT_EQ(TryStrToFloatAnySeparator(c.text, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 42);
  }
}

}  // namespace
}  // namespace reefdesk
