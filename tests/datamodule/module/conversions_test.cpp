// The data module's unit conversions as the pages use them: through the
// transformation components, with the custom ones bound to the data module's
// handlers by name.
#include <cmath>
#include <limits>

#include "data_module_fixture.h"
#include "date_time_serial.h"

namespace reefdesk::test {
namespace {

// Runs raw values to user values and back through the module's transformation objects and compares
// them with worked numbers. SetUp makes the module first, because the tests take the
// transformations from it. The custom conversions truncate their raw result themselves, while the
// linear ones leave the fraction for a later step.
class Conversions : public DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    Make();
  }

  // The NaN start value equals nothing, so a transformation that reports trOk without writing its
  // result still fails the caller's comparison.
  static double ToUser(TBaseTransformation& transformation, double raw) {
    double user = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(transformation.Transform(raw, user), trOk);
    return user;
  }
  static double ToRaw(TBaseTransformation& transformation, double user) {
    double raw = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(transformation.AntiTransform(user, raw), trOk);
    return raw;
  }
};

// Raw values above 32767 stand for raw - 65536, so 65535 reads as -1 and 32768 as -32768. On the
// way back the fraction is dropped: 250.9 gives 250.
TEST_F(Conversions, RedoxIsASixteenBitTwosComplementNumber) {
  TCustomTransformation& redox = *Module->TransformationRedox;
  EXPECT_EQ(ToUser(redox, 65535), -1);
  EXPECT_EQ(ToUser(redox, 32767), 32767);
  EXPECT_EQ(ToUser(redox, 32768), -32768);
  EXPECT_EQ(ToUser(redox, 0), 0);
  EXPECT_EQ(ToRaw(redox, -1), 65535);
  EXPECT_EQ(ToRaw(redox, -32768), 32768);
  EXPECT_EQ(ToRaw(redox, 250.9), 250);
}

// Both curves are parabolas, so a user value under the lowest point has no real root. The inverse
// must then give 0, not NaN, and a NaN input ends the same way.
TEST_F(Conversions, SalinityAndOldDensityGiveRawZeroBelowTheirCurve) {
  TCustomTransformation& psu = *Module->TransformationPsu;
  TCustomTransformation& density = *Module->TransformationDensitySemiOld;
  // Below about -49 psu and 957.6 kg/m3 the curves have no real inverse.
  EXPECT_EQ(ToRaw(psu, -50), 0);
  EXPECT_EQ(ToRaw(psu, -1e9), 0);
  EXPECT_EQ(ToRaw(density, 957), 0);
  EXPECT_EQ(ToRaw(density, 0), 0);
  EXPECT_EQ(ToRaw(density, std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(ToRaw(psu, std::numeric_limits<double>::quiet_NaN()), 0);
}

// For raw 1000 the salinity is (60000 + 2062000) / 361000, about 5.878, and the old density about
// 1003.4365.
TEST_F(Conversions, SalinityAndOldDensityCurvesAndTheirInverses) {
  TCustomTransformation& psu = *Module->TransformationPsu;
  TCustomTransformation& density = *Module->TransformationDensitySemiOld;
  EXPECT_DOUBLE_EQ(ToUser(psu, 1000), (3 * 1000.0 * 1000 * 0.02 + 2062 * 1000.0) / 361000);
  EXPECT_DOUBLE_EQ(ToUser(density, 0), 998.837046);
  EXPECT_DOUBLE_EQ(ToUser(density, 1000),
                   1.214779661e-7 * 1e6 + 0.004477994965 * 1000 + 998.837046);
  // The inverse truncates, so a raw value comes back as itself or one less.
  for (int raw : {0, 1, 500, 6000, 30000}) {
    SCOPED_TRACE(raw);
    const double psuBack = ToRaw(psu, ToUser(psu, raw));
    EXPECT_TRUE(psuBack == raw || psuBack == raw - 1) << psuBack;
    const double densityBack = ToRaw(density, ToUser(density, raw));
    EXPECT_TRUE(densityBack == raw || densityBack == raw - 1) << densityBack;
  }
}

TEST_F(Conversions, LinearConversionsOfTheDictionary) {
  // Raw temperatures are tenths of a degree Celsius: 250 is 25.0, and 25 * 1.8 + 32 = 77.
  EXPECT_DOUBLE_EQ(ToUser(*Module->TransformationFahrenheit, 250), 77);
  EXPECT_DOUBLE_EQ(ToUser(*Module->TransformationFahrenheit, 0), 32);
  EXPECT_DOUBLE_EQ(ToRaw(*Module->TransformationFahrenheit, 77), 250);
  EXPECT_DOUBLE_EQ(ToUser(*Module->TransformationCelsius, -25), -2.5);
  EXPECT_DOUBLE_EQ(ToRaw(*Module->TransformationCelsius, 37.25), 372.5);
  // The linear inverse keeps 372.5, so whoever needs a whole raw value has to truncate it.
  EXPECT_EQ(TruncateTowardZero(ToRaw(*Module->TransformationCelsius, 37.25)), 372);
  EXPECT_DOUBLE_EQ(ToUser(*Module->TransformationData, 0),
                   ToDateTimeSerial(QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
  // Raw dates count days from 1 January 2000. That year was a leap year, so day 366 is the first
  // day of 2001.
  EXPECT_DOUBLE_EQ(ToUser(*Module->TransformationData, 366),
                   ToDateTimeSerial(QDateTime(QDate(2001, 1, 1), QTime(0, 0))));
  EXPECT_DOUBLE_EQ(ToUser(*Module->TransformationIdentity, 1234), 1234);
}

}  // namespace
}  // namespace reefdesk::test
