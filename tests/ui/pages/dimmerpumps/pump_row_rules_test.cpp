// The rules of the dimmable-pump page's pump rows and programme tabs.
#include "pump_row_rules.h"

#include <gtest/gtest.h>

namespace reefdesk::dimmerpumps {
namespace {

constexpr TPowerLimits kUnit{30, 100};

// The mode word is asked first: 80 under word 0 and 0 under word 2 both give pmPrograms. Under
// kManualLevelMode the level is compared with 0 and the two limits.
TEST(PumpRowRules, ModeOfTheManualLevel) {
  EXPECT_EQ(ModeOfManualLevel(100, kManualLevelMode, kUnit), pmMax);
  EXPECT_EQ(ModeOfManualLevel(30, kManualLevelMode, kUnit), pmMin);
  EXPECT_EQ(ModeOfManualLevel(0, kManualLevelMode, kUnit), pmOff);
  EXPECT_EQ(ModeOfManualLevel(80, kManualLevelMode, kUnit), pmManual);
  EXPECT_EQ(ModeOfManualLevel(80, 0, kUnit), pmPrograms);
  EXPECT_EQ(ModeOfManualLevel(0, 2, kUnit), pmPrograms);
}

TEST(PumpRowRules, PowerEditOfEachMode) {
  // Passed by reference and sometimes rewritten: 20 lies below the lowest power, so when the
  // memory is needed, 100 is shown and stored in it. A level of 10 is out of range too and gives
  // way to the remembered 55.
  int remembered = 20;
  const TPowerEdit manual = PowerEditOfMode(pmManual, kUnit, 80, kManualLevelMode, remembered);
  EXPECT_EQ(manual.Value, 80);
  EXPECT_TRUE(manual.Enabled);
  EXPECT_EQ(remembered, 20) << "a shown manual level leaves the memory";
  const TPowerEdit fromMemory = PowerEditOfMode(pmManual, kUnit, 0, 0, remembered);
  EXPECT_EQ(fromMemory.Value, 100);
  EXPECT_EQ(remembered, 100);
  remembered = 55;
  EXPECT_EQ(PowerEditOfMode(pmManual, kUnit, 10, kManualLevelMode, remembered).Value, 55);
  EXPECT_EQ(PowerEditOfMode(pmMax, kUnit, 0, 0, remembered).Value, 100);
  EXPECT_EQ(PowerEditOfMode(pmMin, kUnit, 0, 0, remembered).Value, 30);
  const TPowerEdit off = PowerEditOfMode(pmOff, kUnit, 0, 0, remembered);
  EXPECT_EQ(off.Value, 0);
  EXPECT_FALSE(off.Enabled);
  for (const TPumpMode mode : {pmPrograms, pmNotPresent}) {
    const TPowerEdit programs = PowerEditOfMode(mode, kUnit, 0, 0, remembered);
    EXPECT_EQ(programs.Value, kNoManualLevel);
    EXPECT_EQ(programs.Maximum, kNoManualLevel);
    EXPECT_FALSE(programs.Visible);
  }
}

// The third argument is what a plain step would give: 1 and 21 upwards become the lowest power 30,
// 29 downwards becomes 0, and 31 and 49 stay.
TEST(PumpRowRules, UpDownAndStoring) {
  EXPECT_EQ(UpDownResult(0, true, 1, 30), 30);
  EXPECT_EQ(UpDownResult(20, true, 21, 30), 30);
  EXPECT_EQ(UpDownResult(30, false, 29, 30), 0);
  EXPECT_EQ(UpDownResult(30, true, 31, 30), 31);
  EXPECT_EQ(UpDownResult(50, false, 49, 30), 49);
  struct TCase {
    int value;
    bool store;
    bool remember;
  };
  // Only a power strictly between the limits is remembered, here 55; 0, 30 and 100 are stored
  // without it.
  for (const TCase& c :
       {TCase{20, false, false}, TCase{0, true, false}, TCase{30, true, false},
        TCase{100, true, false}, TCase{55, true, true}, TCase{101, false, false}}) {
    const TPowerStore store = PowerStoreOf(c.value, 30, 100);
    EXPECT_EQ(store.Store, c.store) << c.value;
    EXPECT_EQ(store.Remember, c.remember) << c.value;
  }
  EXPECT_TRUE(PowerStoreOf(255, 30, 255).Store) << "255 clears the manual level";
}

// The lowest number not in use, counted from 0. Numbers may repeat, since a programme has one row
// per pump.
TEST(PumpRowRules, NextProgramNumber) {
  EXPECT_EQ(NextProgramNumber({0, 1, 3}), 2);
  EXPECT_EQ(NextProgramNumber({0, 0, 1, 1, 2}), 3);
  EXPECT_EQ(NextProgramNumber({1, 2}), 0);
  EXPECT_EQ(NextProgramNumber({}), 0);
}

// Times are in units of 2 seconds, so 43200 is 86400 s. Midnight reads 00:00 as a start and 24:00
// as an end, whichever of 0 and 43200 is stored.
TEST(PumpRowRules, PeriodTexts) {
  const TPeriodTexts day = PeriodTexts(14400, 36000);
  EXPECT_EQ(day.From, "08:00");
  EXPECT_EQ(day.To, "20:00");
  EXPECT_FALSE(day.WholeDay);
  const TPeriodTexts whole = PeriodTexts(0, 43200);
  EXPECT_EQ(whole.From, "00:00");
  EXPECT_EQ(whole.To, "24:00");
  EXPECT_TRUE(whole.WholeDay);
  EXPECT_EQ(PeriodTexts(43200, 0).From, "00:00");
  EXPECT_EQ(PeriodTexts(43200, 0).To, "24:00");
}

}  // namespace
}  // namespace reefdesk::dimmerpumps
