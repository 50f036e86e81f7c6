// The kind table's choice of row, the unit codes a kind stores, and the
// wording of switching readings, without a data module.
#include <gtest/gtest.h>

#include "digital_state_text.h"
#include "sensor_kinds.h"

namespace reefdesk::sensors {
namespace {

// Both kinds share rows for some units, yet each keeps its own priority, 100 or 103, whichever
// unit code is passed. The priority therefore has to be read from the choice and not from the
// shared row.
TEST(SensorKinds, ConductivityAndDensityKeepTheirPriorityForEveryUnitCode) {
  for (int code = 0; code <= 5; ++code) {
    EXPECT_EQ(ChooseSensorKindRow(skConductivity, code).Priority, 100) << code;
    EXPECT_EQ(ChooseSensorKindRow(skDensity, code).Priority, 103) << code;
  }
  EXPECT_EQ(ChooseSensorKindRow(skConductivity, 0).Row.UnitText, "\xB5S/cm");
  EXPECT_EQ(ChooseSensorKindRow(skDensity, 0).Row.UnitText, "mS/cm");
  // The addresses are compared, which shows that code 1 leads both kinds to one and the same row
  // and not to two equal ones.
  EXPECT_EQ(&ChooseSensorKindRow(skConductivity, 1).Row, &ChooseSensorKindRow(skDensity, 1).Row);
  // An unknown code still finds a row: 9 ends at the g/l one.
  EXPECT_EQ(ChooseSensorKindRow(skDensity, 9).Row.UnitText, "g/l");
}

// The neutral row must stay last in the table, as this test finds it through back(). A row added
// to the table also has to be counted in the size checked here.
TEST(SensorKinds, EveryKindFindsItsRowAndKindsAbove8TheNeutralOne) {
  const auto table = SensorKindTable();
  ASSERT_EQ(table.size(), 14u);
  // The first value lies just past the last kind, and the largest would turn negative in a signed
  // 32-bit integer, so the range check has to work on the unsigned number.
  for (unsigned kind : {9u, 200u, 255u, 4'000'000'000u}) {
    EXPECT_EQ(&ChooseSensorKindRow(kind, 0).Row, &table.back()) << kind;
    EXPECT_EQ(ChooseSensorKindRow(kind, 0).Priority, 0);
  }
  // The literal is split because F is a hexadecimal digit: written together, the escape would take
  // it in as well. The same holds for C below, while the S after the micro sign needs no split.
  EXPECT_EQ(ChooseSensorKindRow(skTemperature, 1).Row.UnitText,
            "\xB0"
            "F");
  for (int code : {0, 2, 7}) {
    EXPECT_EQ(ChooseSensorKindRow(skTemperature, code).Row.UnitText,
              "\xB0"
              "C");
  }
  // Indexed by kind, 0 to 8, all with unit code 0.
  const int priorities[] = {90, 80, 110, 70, 100, 110, 103, 123, 67};
  for (unsigned kind = 0; kind <= kLastSensorKind; ++kind) {
    EXPECT_EQ(ChooseSensorKindRow(kind, 0).Priority, priorities[kind]) << kind;
  }
}

// An unsuitable code has two outcomes. Temperature and density fall back to 0, and so do kinds
// without units, such as pH with code 1. A level input refuses the code with nullopt, so that
// nothing is stored.
TEST(SensorKinds, UnitCodesAKindStores) {
  struct TCase {
    int Kind;
    int Code;
    std::optional<int> Stored;
  };
  const TCase cases[] = {
      {skTemperature, 1, 1},
      {skTemperature, 5, 0},
      {skTemperature, -1, 0},
      {skConductivity, 3, 3},
      {skDensity, 2, 2},
      {skDensity, 4, 0},
      {skLevelInput, 6, 6},
      {skLevelInput, 0, 0},
      {skLevelInput, 7, std::nullopt},
      {skLevelInput, -1, std::nullopt},
      {skPh, 1, 0},
      {skLight, 3, 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SensorUnitToStore(c.Kind, c.Code), c.Stored) << c.Kind << "/" << c.Code;
  }
  EXPECT_TRUE(SensorKindHasUnitChoice(skTemperature));
  EXPECT_TRUE(SensorKindHasUnitChoice(skConductivity));
  EXPECT_TRUE(SensorKindHasUnitChoice(skDensity));
  // A level input does store codes 0 to 6, but they select its wording and do not count as a
  // choice of unit.
  EXPECT_FALSE(SensorKindHasUnitChoice(skLevelInput));
  EXPECT_FALSE(SensorKindHasUnitChoice(255));
}

// For a level input, codes 1 to 6 are the six possible arrangements of texts 586, 587 and 588 over
// reading 2, reading 3 and any other reading tried. With code 1, reading 2 gives 588, reading 3
// gives 587 and reading 0 gives 586.
TEST(DigitalStateText, WordingOfEveryKindAndUnitCode) {
  // Text is a number in the translated texts, or kNoText when there is only a literal. Tail is
  // that literal, or the digits that follow the word, as in text 585 followed by "2".
  struct TCase {
    int Kind;
    int Unit;
    int Reading;
    int Text;
    std::string Tail;
  };
  const TCase cases[] = {
      {skFlooding, 0, 1, 725, ""},        {skFlooding, 0, 2, 726, ""},
      {skFlooding, 0, 3, kNoText, "bo?"}, {skLight, 0, 2, 1079, ""},
      {skLight, 0, 1, 1080, ""},          {skLight, 0, 3, kNoText, ""},
      {skLevelInput, 0, 2, 585, "2"},     {skLevelInput, 1, 2, 588, ""},
      {skLevelInput, 1, 3, 587, ""},      {skLevelInput, 1, 0, 586, ""},
      {skLevelInput, 2, 2, 587, ""},      {skLevelInput, 2, 3, 588, ""},
      {skLevelInput, 2, 1, 586, ""},      {skLevelInput, 3, 2, 588, ""},
      {skLevelInput, 3, 3, 586, ""},      {skLevelInput, 3, 9, 587, ""},
      {skLevelInput, 4, 2, 586, ""},      {skLevelInput, 4, 3, 588, ""},
      {skLevelInput, 4, 0, 587, ""},      {skLevelInput, 5, 2, 586, ""},
      {skLevelInput, 5, 3, 587, ""},      {skLevelInput, 5, 1, 588, ""},
      {skLevelInput, 6, 2, 587, ""},      {skLevelInput, 6, 3, 586, ""},
      {skLevelInput, 6, 1, 588, ""},      {skLevelInput, 7, 4, kNoText, "5"},
      {skTemperature, 0, 1, kNoText, ""}, {255, 0, 1, kNoText, ""},
  };
  for (const TCase& c : cases) {
    const TDigitalStateWording wording = DigitalStateWording(c.Kind, c.Unit, c.Reading);
    EXPECT_EQ(wording.Text, c.Text) << c.Kind << "/" << c.Unit << "/" << c.Reading;
    EXPECT_EQ(wording.Tail, c.Tail) << c.Kind << "/" << c.Unit << "/" << c.Reading;
  }
}

}  // namespace
}  // namespace reefdesk::sensors
