// The kind table applied by the data module: texts, unit-text bytes, step,
// decimals, priority, and the limits in user units through the kind's own
// conversion component.
#include <cmath>

#include "data_module_fixture.h"
#include "platform/ansitext/ansi_text.h"

namespace reefdesk::test {
namespace {

// Compared exactly later on. It differs from 0, which several kinds really set, so an untouched
// limit cannot be mistaken for a stored zero.
constexpr double kCarried = -12345;  // a limit the kind leaves as it was
// Marks rows whose measure name is expected to be empty; the test branches on it before it would
// reach the translator.
constexpr int kNone = -1;

// One expected row of the table. Limits skips indexes 3 and 4, because those two are the step and
// the decimals and have their own members; Limits[3] therefore belongs to limit 5.
struct TKindCase {
  unsigned Kind;
  int Unit;
  int MeasureName;
  const char* UnitBytes;  // Windows-1252
  double Step;
  int Decimals;
  int Priority;
  // Limits 0, 1, 2, 5, 6, 7 in user units.
  double Limits[6];
};

// clang-format off
const TKindCase kKinds[] = {
  {0, 1, 76,    "\xB0""F", 0.2,    1, 90,  {77.0, 59.0, 95.0, 77.9, 68.0, 95.0}},
  {0, 0, 76,    "\xB0""C", 0.1,    1, 90,  {25.0, 15.0, 35.0, 25.5, 20.0, 35.0}},
  {0, 3, 76,    "\xB0""C", 0.1,    1, 90,  {25.0, 15.0, 35.0, 25.5, 20.0, 35.0}},
  {1, 0, 80,    "pH",      0.01,   2, 80,  {7.0, 0.0, 14.0, 2.55, 3.5, 10.5}},
  {2, 0, kNone, "mm",      1,      0, 110, {0, 0, 2000, kCarried, 0, 1}},
  {3, 0, 82,    "mV",      10,     0, 70,  {500, -600, 600, 250, -300, 600}},
  {4, 0, 84,    "\xB5S/cm", 1,     0, 100, {900, 0, 100000, 2550, 500, 1500}},
  {6, 0, 84,    "mS/cm",   0.01,   2, 103, {52.0, 0.0, 100.0, 2.55, 40.0, 60.0}},
  {4, 1, 583,   "psu",     0.06,   2, 100, {34.196122, 0, 73.739612, 1.467345, 25.506925, 40.254848}},
  {6, 1, 583,   "psu",     0.06,   2, 103, {34.196122, 0, 73.739612, 1.467345, 25.506925, 40.254848}},
  {4, 2, 584,   "",        0.0001, 4, 100, {1.02536, 0.996452, 1.052044, 0.996491, 1.018689, 1.029808}},
  {6, 3, 86,    "g/l",     0.1,    1, 103, {1022.796815, 993.961325, 1049.41419, 994.000142, 1016.142471, 1027.233044}},
  {4, 7, 86,    "g/l",     0.1,    1, 100, {1022.796815, 993.961325, 1049.41419, 994.000142, 1016.142471, 1027.233044}},
  {5, 4, 78,    "",        1,      0, 110, {0, 0, 1, kCarried, 0, 1}},
  {7, 0, 723,   "",        1,      0, 123, {0, 0, 1, kCarried, 0, 1}},
  {8, 0, 1081,  "",        1,      0, 67,  {0, 0, 1, kCarried, 0, 1}},
  {9, 0, kNone, "",        1,      0, 0,   {0, 0, 1, 1, 0, 1}},
};
// clang-format on

class SensorKindTable : public DataModuleTest {};

// One module serves all rows in turn, so whatever a kind does not set would be inherited from the
// row before it. The refill at the top of the loop makes each case independent.
TEST_F(SensorKindTable, EveryRowInUserUnits) {
  THydroDataModule& module = Make();
  // Maps a position in TKindCase::Limits to the limit's index in the module, for example position
  // 4 to limit 6.
  constexpr int kConverted[] = {0, 1, 2, 5, 6, 7};
  for (const TKindCase& c : kKinds) {
    SCOPED_TRACE("kind " + std::to_string(c.Kind) + " unit " + std::to_string(c.Unit));
    module.FSensorLimits.fill(kCarried);
    // The unit has to be in place before the kind is set up, since the two together choose the
    // row: kind 4 gives conductivity text with unit 0 and "psu" with unit 1.
    module.FSensorUnit = c.Unit;
    // Kind 9 returns false, yet its neutral row is still applied, and the expectations below check
    // that row as well.
    EXPECT_EQ(module.SetupSensorKind(c.Kind), c.Kind <= 8);
    // Compared as Windows-1252 bytes, because the degree and micro signs are single bytes there
    // and would be two bytes each in UTF-8.
    EXPECT_EQ(TextToAnsi(module.FSensorUnitText), c.UnitBytes);
    if (c.MeasureName == kNone) {
      EXPECT_TRUE(module.FSensorMeasureName.isEmpty());
    } else {
      // Checked first, since two empty strings would also be equal and a text missing from the
      // translator would then go unnoticed.
      EXPECT_FALSE(module.FSensorMeasureName.isEmpty());
      EXPECT_EQ(module.FSensorMeasureName, module.Translator->GetString(c.MeasureName));
    }
    // Step and decimals are compared exactly because they bypass the conversion. In Fahrenheit the
    // step stays 0.2, while limit 0 is converted to 77.
    EXPECT_EQ(module.GetSensorLimit(3), c.Step);
    EXPECT_EQ(module.GetSensorLimit(4), c.Decimals);
    EXPECT_EQ(module.FSensorPriority, c.Priority);
    for (int i = 0; i < 6; ++i) {
      const double expected = c.Limits[i];
      const double limit = module.GetSensorLimit(kConverted[i]);
      if (expected == kCarried) {
        // The raw value left in place, passed through an identity.
        EXPECT_EQ(limit, kCarried) << "limit " << kConverted[i];
      } else {
        // The expected values are given to at most six decimals, hence the tolerance. A simple
        // case is pH limit 5: raw 255 reads as 2.55.
        EXPECT_NEAR(limit, expected, 1e-5) << "limit " << kConverted[i];
      }
    }
  }
  // Indexes outside 0 to 7 give 0 instead of reading past the limits.
  EXPECT_EQ(module.GetSensorLimit(8), 0);
  EXPECT_EQ(module.GetSensorLimit(-1), 0);
}

// Limit 5 is the one some kinds do not set. The order of the calls matters here: each step checks
// what the previous kind left in the raw array.
TEST_F(SensorKindTable, AKindWithoutALargestDeltaKeepsThePreviousKinds) {
  THydroDataModule& module = Make();
  module.FSensorUnit = 0;
  EXPECT_TRUE(module.SetupSensorKind(1));
  EXPECT_EQ(module.FSensorLimits[5], 255);
  EXPECT_TRUE(module.SetupSensorKind(2));
  EXPECT_EQ(module.FSensorLimits[5], 255);
  // Under pH the same raw 255 reads as 2.55; after the change to kind 2 it reads as 255, so only
  // the conversion has changed and not the stored number.
  EXPECT_EQ(module.GetSensorLimit(5), 255) << "kind 2 converts as identity";
  // The neutral row does set limit 5, so an unknown kind ends the carrying over.
  EXPECT_FALSE(module.SetupSensorKind(9));
  EXPECT_EQ(module.FSensorLimits[5], 1);
  EXPECT_EQ(module.FSensorTransformation, module.TransformationIdentity);

  module.FSensorUnit = 3;
  EXPECT_TRUE(module.SetupSensorKind(4));
  EXPECT_EQ(module.FSensorLimits[5], 7) << "raw before the conversion";
  // Kind 5 sets no largest delta either, so the raw 7 of kind 4 remains.
  EXPECT_TRUE(module.SetupSensorKind(5));
  EXPECT_EQ(module.FSensorLimits[5], 7);
}

// A refused conversion gives the raw number, not 0: limit 0 reads 5200 where the kind table test
// expects 34.196122. The step is unaffected because it is not converted.
TEST_F(SensorKindTable, ALimitTheConversionRefusesIsLeftRaw) {
  THydroDataModule& module = Make();
  module.FSensorUnit = 1;
  module.SetupSensorKind(4);
  // Makes sure that the handler removed on the next line belongs to the conversion in use;
  // otherwise the test would prove nothing.
  ASSERT_EQ(module.FSensorTransformation, module.TransformationPsu);
  module.TransformationPsu->OnConvertToUser = nullptr;
  EXPECT_EQ(module.GetSensorLimit(0), 5200);
  EXPECT_EQ(module.GetSensorLimit(3), 0.06);
}

// Kind and unit are assigned directly, without SetupSensorKind, because the wording depends on
// just these two fields and the reading.
TEST_F(SensorKindTable, ReadingsOfSwitchingSensorsInWords) {
  THydroDataModule& module = Make();
  // Fetched once and checked as non-empty, so that the comparison below really covers both the
  // word and the digit after it.
  const QString level = module.Translator->GetString(585);
  ASSERT_FALSE(level.isEmpty());
  module.FSensorKind = 5;
  module.FSensorUnit = 0;
  EXPECT_EQ(module.GetDigitalStateText(2), level + "2");
  module.FSensorUnit = 1;
  EXPECT_EQ(module.GetDigitalStateText(3), module.Translator->GetString(587));
  // Code 9 lies outside the level input codes 0 to 6, so no word is chosen and the text is digits
  // alone, "5" for reading 4.
  module.FSensorUnit = 9;
  EXPECT_EQ(module.GetDigitalStateText(4), "5");
  // Kind 7 has words for some readings; reading 3 falls through to the literal "bo?". Kind 8 gives
  // an empty text for the same reading.
  module.FSensorKind = 7;
  EXPECT_EQ(module.GetDigitalStateText(3), "bo?");
  EXPECT_EQ(module.GetDigitalStateText(2), module.Translator->GetString(726));
  module.FSensorKind = 8;
  EXPECT_EQ(module.GetDigitalStateText(3), "");
  EXPECT_EQ(module.GetDigitalStateText(1), module.Translator->GetString(1080));
  // The kind that stands for no sensor has no wording at all.
  module.FSensorKind = 255;
  EXPECT_EQ(module.GetDigitalStateText(1), "");
}

}  // namespace
}  // namespace reefdesk::test
