// The conversions of a datum between raw and user values, its property rules,
// external coefficients and client notifications. No library is involved.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "datamodel/transformations.h"
#include "legacy/kry_number.h"
#include "legacy/kry_vector.h"
#include "legacy_fixture.h"

namespace reefdesk::test {
namespace {

using Setup = std::function<void(TKryNumber&)>;

// Chooses the formula and its four coefficients together. The cases below leave b and c at 0, so a
// multiplies the raw value and d divides it: 1, 0, 0, 10 turns 26 into 2.6.
void Formula(TKryNumber& datum, double a, double b, double c, double d) {
  datum.Transformation = ttFormula;
  datum.SetCoeffs(a, b, c, d);
}

// Each row holds the raw value first and the user value second. The type decides whether a row
// must match exactly or whether values are read off the line between rows.
void Table(TKryNumber& datum, TransformationType type,
           std::vector<TKrySerialData::TConversionRow> rows) {
  datum.Transformation = type;
  datum.SetConversionTable(rows);
}

// A conversion from raw to user value. The setup runs on a fresh datum, so an empty one tests the
// defaults. Failures are expected as special result values, not as exceptions.
struct TToUserCase {
  const char* name;
  Setup setup;
  int raw;
  double expected;
};

TEST(SerialConversions, DeviceToUser) {
  const double noMatch = kConversionNoMatch, zero = kConversionZeroDenominator;
  const TToUserCase cases[] = {
      {"plain", [](TKryNumber&) {}, 26, 26},
      {"signed byte", [](TKryNumber& d) { d.SetSigned(true); }, 0xF3, -13},
      {"signed word",
       [](TKryNumber& d) {
         // The length goes from the default one byte to two, which moves the sign bit: 0xFFF3 is
         // 65523, and 65523 - 65536 = -13.
         d.SetDataLength(2);
         d.SetSigned(true);
       },
       0xFFF3, -13},
      {"mask not shifted", [](TKryNumber& d) { d.SetDataMask(0xF0); }, 0xF3, 0xF0},
      {"mask then sign",
       [](TKryNumber& d) {
         // The mask comes first: 0xF3 becomes 0xF0, and 240 - 256 = -16. Taking the sign first
         // would give a different number.
         d.SetDataMask(0xF0);
         d.SetSigned(true);
       },
       0xF3, -16},
      {"formula", [](TKryNumber& d) { Formula(d, 1, 0, 0, 10); }, 26, 2.6},
      {"formula zero denominator", [](TKryNumber& d) { Formula(d, 1, 0, 0, 0); }, 26, zero},
      {"no table", [](TKryNumber& d) { d.Transformation = ttTabled; }, 1, noMatch},
      {"table: last equal row wins",
       [](TKryNumber& d) {
         Table(d, ttTabled, {{1, 10}, {1, 20}, {2, 30}});
       },
       1, 20},
      {"table: no row",
       [](TKryNumber& d) {
         Table(d, ttTabled, {{1, 10}});
       },
       3, noMatch},
      {"interpolated, no table", [](TKryNumber& d) { d.Transformation = ttNonLinearTabled; }, 5,
       noMatch},
      {"interpolated, one row",
       [](TKryNumber& d) {
         // One point defines no line, so there is nothing to interpolate, even though the table is
         // not empty.
         Table(d, ttNonLinearTabled, {{0, 0}});
       },
       5, noMatch},
      {"interpolated, rising",
       [](TKryNumber& d) {
         // 15 lies in the second segment: 100 + (15 - 10) x 20 / 10 = 110.
         Table(d, ttNonLinearTabled, {{0, 0}, {10, 100}, {20, 120}});
       },
       15, 110},
      {"interpolated, beyond the end",
       [](TKryNumber& d) {
         // Past the last row the last segment is extended, not clamped: 10 user units per raw unit
         // give 200 at 20.
         Table(d, ttNonLinearTabled, {{0, 0}, {10, 100}});
       },
       20, 200},
      {"interpolated, falling",
       [](TKryNumber& d) {
         // Rows may run downwards in the raw value: from 100 at 0, falling by 10 per unit, 4 gives
         // 60.
         Table(d, ttNonLinearTabled, {{10, 0}, {0, 100}});
       },
       4, 60},
      {"interpolated, equal rows",
       [](TKryNumber& d) {
         // Both rows have the raw value 5, so the segment has width 0 and dividing by it is
         // reported as a zero denominator.
         Table(d, ttNonLinearTabled, {{5, 1}, {5, 2}});
       },
       7, zero},
      {"interpolated after the formula",
       [](TKryNumber& d) {
         // The coefficients apply before the table: 10 / 2 = 5, and 5 on the line is 50.
         Table(d, ttNonLinearTabled, {{0, 0}, {10, 100}});
         d.SetCoeffs(1, 0, 0, 2);
       },
       10, 50},
      {"custom without handler", [](TKryNumber& d) { d.Transformation = ttCustom; }, 5, 0},
      {"custom",
       [](TKryNumber& d) {
         d.Transformation = ttCustom;
         d.OnConvertToUser = [](TKrySerialData&, int raw, double& out) { out = raw * 3; };
       },
       5, 15},
      {"precision: a tie goes up",
       [](TKryNumber& d) {
         // 125 / 100 = 1.25 is 2.5 steps of 0.5 and goes up to 3 steps. Rounding ties to even
         // would give 1.0.
         Formula(d, 1, 0, 0, 100);
         d.SetPrecision(0.5);
       },
       125, 1.5},
      {"precision: down",
       [](TKryNumber& d) {
         Formula(d, 1, 0, 0, 100);
         d.SetPrecision(0.5);
       },
       120, 1.0},
      {"precision skips error values",
       [](TKryNumber& d) {
         // An error value must come through exactly, since rounding it to a multiple of 0.3 could
         // make it unrecognisable to callers that compare against it.
         d.Transformation = ttTabled;
         d.SetPrecision(0.3);
       },
       1, noMatch},
  };
  for (const TToUserCase& c : cases) {
    SCOPED_TRACE(c.name);
    TKryNumber datum;
    c.setup(datum);
    EXPECT_DOUBLE_EQ(datum.ConvertToUser(c.raw), c.expected);
  }
}

// The opposite direction, from user value to raw value. The expected results are whole numbers, so
// the cases also pin where a fraction is cut off and where it is rounded.
struct TToEcuCase {
  const char* name;
  Setup setup;
  double user;
  int expected;
};

TEST(SerialConversions, UserToDevice) {
  // Converting NaN, an infinity or a number outside the int range to int is undefined in C++, so
  // these inputs must yield the error value before any cast. 2147483647 still fits; 2147483648
  // does not.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const TToEcuCase cases[] = {
      {"truncated", [](TKryNumber&) {}, 2.9, 2},
      {"truncated toward zero", [](TKryNumber&) {}, -2.9, -2},
      {"NaN", [](TKryNumber&) {}, nan, kConversionNoMatch},
      {"infinity", [](TKryNumber&) {}, infinity, kConversionNoMatch},
      {"beyond 32 bits", [](TKryNumber&) {}, 1e300, kConversionNoMatch},
      {"just beyond 32 bits", [](TKryNumber&) {}, 2147483648.0, kConversionNoMatch},
      {"largest 32-bit value", [](TKryNumber&) {}, 2147483647.0, 2147483647},
      {"formula rounds half away", [](TKryNumber& d) { Formula(d, 1, 0, 0, 10); }, 2.56, 26},
      {"formula, negative", [](TKryNumber& d) { Formula(d, 1, 0, 0, 10); }, -2.56, -26},
      {"formula zero denominator", [](TKryNumber& d) { Formula(d, 0, 0, 0, 10); }, 3,
       kConversionZeroDenominator},
      {"formula beyond 32 bits", [](TKryNumber& d) { Formula(d, 1, 0, 0, 1); }, 1e300,
       kConversionNoMatch},
      {"table: first equal row wins",
       [](TKryNumber& d) {
         // Here the first match wins, while the raw to user direction takes the last.
         Table(d, ttTabled, {{1, 10}, {2, 10}});
       },
       10, 1},
      {"table: between rows",
       [](TKryNumber& d) {
         Table(d, ttTabled, {{1, 10}, {2, 20}});
       },
       15, kConversionNoMatch},
      {"interpolated, one row",
       [](TKryNumber& d) {
         Table(d, ttNonLinearTabled, {{0, 0}});
       },
       5, kConversionNoMatch},
      {"interpolated backwards",
       [](TKryNumber& d) {
         // 55 on the line is 5.5, which rounds to 6; the plain conversion would truncate.
         Table(d, ttNonLinearTabled, {{0, 0}, {10, 100}});
       },
       55, 6},
      {"interpolated, equal user entries",
       [](TKryNumber& d) {
         // Going backwards, the user entries form the divisor: 7 - 7 = 0.
         Table(d, ttNonLinearTabled, {{0, 7}, {10, 7}});
       },
       5, kConversionZeroDenominator},
      {"limits: above", [](TKryNumber& d) { d.SetValueMax(10); }, 12, 10},
      {"limits: below", [](TKryNumber& d) { d.SetValueMax(10); }, -3, 0},
      {"no limits at 0 and 0", [](TKryNumber&) {}, 12, 12},
      {"limits disabled",
       [](TKryNumber& d) {
         // Without the switch on the next line, 12 would be cut to 10 as in the case "limits:
         // above".
         d.SetValueMax(10);
         d.DisableLimits = true;
       },
       12, 12},
      {"custom preset 0", [](TKryNumber& d) { d.Transformation = ttCustom; }, 5, 0},
      {"custom",
       [](TKryNumber& d) {
         d.Transformation = ttCustom;
         d.OnConvertToEcu = [](TKrySerialData&, double user, int& out) {
           out = static_cast<int>(user) + 1;
         };
       },
       5, 6},
  };
  for (const TToEcuCase& c : cases) {
    SCOPED_TRACE(c.name);
    TKryNumber datum;
    c.setup(datum);
    // No current value is handed over, so a custom handler finds its output preset to 0.
    EXPECT_EQ(datum.ConvertToEcu(c.user, nullptr), c.expected);
  }
}

TEST(SerialConversions, IndexedFormsTellTheHandlerWhichElement) {
  TKryVector vector;
  vector.SetArrayDimension(3);
  vector.Transformation = ttCustom;
  std::vector<int> seen;
  // Records the index the vector reports during the call next to the index passed in, because the
  // two can differ.
  vector.OnConvertToUserIndex = [&](TKrySerialData&, int raw, double& out, int index) {
    seen.push_back(vector.CurrentIndex());
    out = raw + index;
  };
  vector.OnConvertToEcuIndex = [&](TKrySerialData&, double, int& out, int index) {
    EXPECT_EQ(out, 40);  // preset to the element's cached value
    out += index;
  };
  // 10 + 2 = 12. A direct call does not set the current index, hence the -1 seen first.
  EXPECT_DOUBLE_EQ(vector.ConvertToUserIndex(10, 2), 12);
  int current = 40;
  // The handler finds 40 through the pointer and adds the index 2.
  EXPECT_EQ(vector.ConvertToEcuIndex(1.0, 2, &current), 42);
  double value = 0;
  // The result is false, yet the value is written: cached raw 0 plus index 1. The current index is
  // 1 during this conversion and back at -1 afterwards.
  EXPECT_FALSE(vector.GetElementValue(&value, 1));  // no connection: the cache converted
  EXPECT_DOUBLE_EQ(value, 1);
  EXPECT_EQ(seen, (std::vector<int>{-1, 1}));
  EXPECT_EQ(vector.CurrentIndex(), -1);
}

TEST(SerialConversions, PropertyRulesIgnoreInvalidValues) {
  TKryNumber datum;
  // Reduced to one byte: 300 - 256 = 44. A negative code is ignored instead, so 44 stays.
  datum.SetSerialCode(300);
  EXPECT_EQ(datum.GetSerialCode(), 44);
  datum.SetSerialCode(-1);
  EXPECT_EQ(datum.GetSerialCode(), 44);
  EXPECT_EQ(datum.CodeWord(), 44u);
  datum.SetDataMask(0x1FF);  // reduced to the byte, which it already is
  EXPECT_EQ(datum.GetDataMask(), 0xFF);
  datum.SetDataLength(3);
  EXPECT_EQ(datum.GetDataLength(), 1);
  // A wider datum also widens the full mask from 0xFF to 0xFFFF.
  datum.SetDataLength(2);
  datum.SetSigned(true);
  EXPECT_EQ(datum.GetDataMask(), 0xFFFF);
  EXPECT_EQ(datum.CodeWord(), 44u | kTwoByteFlag | kSignedFlag);
  datum.SetDataMask(0x0F0F);  // two runs of bits
  EXPECT_EQ(datum.GetDataMask(), 0xFFFF);
  // A single unbroken run of bits is accepted, wherever it starts.
  datum.SetDataMask(0x0FF0);
  EXPECT_EQ(datum.GetDataMask(), 0x0FF0);
  datum.SetPrecision(-1);
  EXPECT_EQ(datum.GetPrecision(), 0);
  datum.SetValueMin(5);  // above ValueMax 0
  EXPECT_EQ(datum.GetValueMin(), 0);
  // The maximum has to be raised first: with the maximum at 0, the minimum 5 was refused above,
  // and now it is accepted.
  datum.SetValueMax(10);
  datum.SetValueMin(5);
  datum.SetValueMax(4);  // below ValueMin
  EXPECT_EQ(datum.GetValueMin(), 5);
  EXPECT_EQ(datum.GetValueMax(), 10);
}

TEST(SerialConversions, ExternalCoefficientsComeFromNumbersThroughTheirConversions) {
  TKryNumber datum, divisor;
  Formula(datum, 1, 0, 0, 1);
  const int raw = 25;
  // Fills the cached raw value directly, which stands in for a read from the device.
  divisor.AcceptEcuValue(&raw);
  datum.SetExtCoeff(TKrySerialData::ceD, &divisor);
  // The divisor's value 25 replaces the fixed coefficient d of 1: 100 / 25 = 4.
  EXPECT_DOUBLE_EQ(datum.ConvertToUser(100), 4);
  TLinearTransformation doubled;
  doubled.CoeffA = 2;
  datum.SetTransformation(TKrySerialData::ceD, &doubled);
  // The transformation works on the coefficient, not on the result: d becomes 50, and 100 / 50 =
  // 2.
  EXPECT_DOUBLE_EQ(datum.ConvertToUser(100), 2);
  doubled.Enabled = false;
  EXPECT_DOUBLE_EQ(datum.ConvertToUser(100), 4);
  // Setting the coefficient also makes the datum a client of the number it depends on.
  EXPECT_EQ(divisor.Clients(), std::vector<QObject*>{&datum});
}

TEST(SerialConversions, ExternalCoefficientsRefuseLoopsAndOtherShapes) {
  TKryNumber a, b, c;
  TKryVector vector;
  a.SetExtCoeff(TKrySerialData::ceA, &a);
  EXPECT_EQ(a.GetExtCoeff(TKrySerialData::ceA), nullptr);
  a.SetExtCoeff(TKrySerialData::ceA, &vector);
  EXPECT_EQ(a.GetExtCoeff(TKrySerialData::ceA), nullptr);
  a.SetExtCoeff(TKrySerialData::ceA, &b);
  b.SetExtCoeff(TKrySerialData::ceB, &c);
  // Closing this loop would let a conversion call itself without end, so the setter must look
  // through the whole chain and not just at the direct partner.
  c.SetExtCoeff(TKrySerialData::ceC, &a);  // a -> b -> c -> a
  EXPECT_EQ(c.GetExtCoeff(TKrySerialData::ceC), nullptr);
  a.Transformation = ttFormula;
  EXPECT_DOUBLE_EQ(a.ConvertToUser(3), 0);  // A = b's value 0
  // Removing the coefficient also undoes the client registration at the other number.
  a.SetExtCoeff(TKrySerialData::ceA, nullptr);
  EXPECT_TRUE(b.Clients().empty());
}

TEST(SerialConversions, ANumberGoneLeavesTheCoefficientsOfItsClients) {
  TKryNumber datum;
  Formula(datum, 1, 0, 0, 1);
  {
    // Destroyed at the end of this block while still in use as a coefficient. The datum must drop
    // its pointer and fall back to its own d of 1, so that 7 stays 7.
    TKryNumber divisor;
    datum.SetExtCoeff(TKrySerialData::ceD, &divisor);
  }
  EXPECT_EQ(datum.GetExtCoeff(TKrySerialData::ceD), nullptr);
  EXPECT_DOUBLE_EQ(datum.ConvertToUser(7), 7);
}

TEST(SerialConversions, MessagesReachControlsAndPassThroughDataOnce) {
  TKryNumber a, b;
  TMessageRecorder control;
  a.AddClient(&control);
  a.AddClient(&control);  // no duplicates
  a.AddClient(&b);
  b.AddClient(&a);  // a loop of data
  b.AddClient(&control);
  // The message goes to the control and to b, which passes it on to the control and back to a,
  // where the loop must stop.
  a.NotifyClients(WM_DATASTATUS, 7, 9);
  ASSERT_EQ(control.Records.size(), 2u);  // directly, and once through b
  EXPECT_EQ(control.Records[0].WParam, 7u);
  EXPECT_EQ(control.Records[0].LParam, 9);
  // Switches off all sending from a, so the count stays at 2.
  a.Notify = false;
  a.NotifyClients(WM_DATASTATUS, 7, 9);
  EXPECT_EQ(control.Records.size(), 2u);
  {
    TMessageRecorder gone;
    b.AddClient(&gone);
  }
  // The remaining two are a and the control.
  EXPECT_EQ(b.Clients().size(), 2u);  // a destroyed client leaves by itself
}

}  // namespace
}  // namespace reefdesk::test
