// The outlet dialog's model: where it starts and the bytes it stores.
#include "sensor_outlet_model.h"

#include <gtest/gtest.h>

namespace reefdesk {
namespace {

constexpr int kProgram = 5;
constexpr int kProgramCount = 16;

// The second unit has number 2 but sits at position 1, and unit 1 is absent, so a test that mixed
// up numbers and list positions would fail.
std::vector<TOutletUnit> Units() {
  return {{0, "UP 01", {"A", "B - Pump"}}, {2, "UP 03", {"A", "B", "C"}}};
}

TEST(SensorOutletModel, AnEntryInUseShowsItsUnitOutletAndBits) {
  const TSensorOutletModel model(Units(), kProgram, true);
  // The outlet byte 0x21 splits into unit number 2 in the high four bits and outlet 1 in the low
  // four. Bit 0x80 gives SwitchItem 1 and bit 0x40 gives ActionItem 1.
  const TOutletChoice used = model.InitialChoice(0x80 | 0x40 | 3, 0x21, kProgramCount);
  EXPECT_EQ(used.Unit, 1) << "entry 2 is the second unit listed";
  EXPECT_EQ(used.Outlet, 1);
  EXPECT_EQ(used.SwitchItem, 1);
  EXPECT_EQ(used.ActionItem, 1);
  // Two ways to be free: 63 lacks bit 0x80, and 0x80 | 16 names program 16 where the count of 16
  // allows 0 to 15. The outlet byte 0x21 is then ignored.
  for (const int programma : {63, 0x80 | 16}) {
    const TOutletChoice free = model.InitialChoice(programma, 0x21, kProgramCount);
    EXPECT_EQ(free.Unit, 0);
    EXPECT_EQ(free.Outlet, 0);
    EXPECT_EQ(free.SwitchItem, 0) << programma;
  }
}

TEST(SensorOutletModel, AboveTheReferenceOnlyForAMeasuringSensor) {
  const TOutletChoice choice{1, 2, 1, 1};
  const TSensorOutletModel measuring(Units(), kProgram, true);
  EXPECT_EQ(measuring.Programma(choice), 0x80 | 0x40 | kProgram);
  EXPECT_EQ(measuring.Uscita(choice), 0x22);
  const TSensorOutletModel switching(Units(), kProgram, false);
  EXPECT_EQ(switching.Programma(choice), 0x80 | kProgram);
  // With SwitchItem 0 the action is dropped too, leaving the bare program number.
  EXPECT_EQ(switching.Programma({1, 2, 0, 1}), kProgram);
}

TEST(SensorOutletModel, WithoutUnitsNothingIsComplete) {
  const TSensorOutletModel empty({}, kProgram, true);
  EXPECT_FALSE(empty.HasUnits());
  EXPECT_FALSE(empty.IsComplete({}));
  const TSensorOutletModel model(Units(), kProgram, true);
  EXPECT_TRUE(model.IsComplete({1, 2, 0, 0}));
  EXPECT_FALSE(model.IsComplete({0, 2, 0, 0})) << "the first unit has two outlets";
}

TEST(SensorOutletModel, AnOutletShowsItsNameBesideItsLetter) {
  EXPECT_EQ(OutletCaption(0, "A"), "A");
  EXPECT_EQ(OutletCaption(1, "Pump"), "B - Pump");
  EXPECT_EQ(OutletCaption(2, ""), "C - ");
}

}  // namespace
}  // namespace reefdesk
