// The rules of the sensor pages on the controller's values alone.
#include "sensor_program_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace reefdesk::sensorpage {
namespace {

constexpr int kSensors = 8;

TEST(SensorProgramRules, AProgrammeIsFreeWhenItNamesNoSensor) {
  // The curve flag does not make an entry used; 0x7F frees any table.
  const std::vector<int> controls = {0, 0x85, 7, kFreeProgram, 8 | kCurveFlag, 9};
  EXPECT_EQ(FirstFreeProgram(controls, kSensors), 3);
  EXPECT_EQ(FirstFreeProgram(std::vector<int>{0, 1, 2}, kSensors), -1);
  EXPECT_EQ(FirstFreeProgram(std::vector<int>{}, kSensors), -1);
}

TEST(SensorProgramRules, ACurveRowIsSharedOnlyWithAnotherProgrammeInUseOnTheSameRow) {
  const std::vector<TProgramCurveUse> programs = {
      {0 | kCurveFlag, 1},             // 0: row 1
      {1 | kCurveFlag, 1},             // 1: row 1 too
      {2, 2},                          // 2: a fixed reference of 2, not a curve
      {kFreeProgram | kCurveFlag, 3},  // 3: free, though it still names row 3
      {4 | kCurveFlag, 3},             // 4: row 3
  };
  EXPECT_TRUE(CurveRowUsedByOthers(programs, 0, 1, kSensors));
  EXPECT_TRUE(CurveRowUsedByOthers(programs, 1, 1, kSensors));
  EXPECT_FALSE(CurveRowUsedByOthers(programs, 4, 3, kSensors)) << "the free entry is no user";
  EXPECT_FALSE(CurveRowUsedByOthers(programs, 0, 2, kSensors)) << "a reference is no row";
}

TEST(SensorProgramRules, InsertAndCopyTakeDifferentFreeOutlets) {
  // Entry 1 names programme 20 of a table of 16: free to copy into, not to
  // insert into; entry 3 is marked free.
  const std::vector<int> programmas = {0x80 | 2, 20, 0x40 | 5, kFreeOutlet | 0x80};
  EXPECT_EQ(FirstFreeOutletToInsert(programmas), 3);
  EXPECT_EQ(FirstFreeOutletToCopy(programmas, 16), 1);
  EXPECT_EQ(FirstFreeOutletToInsert(std::vector<int>{1, 2}), -1);
  EXPECT_EQ(FirstFreeOutletToCopy(std::vector<int>{1, 2}, 16), -1);
}

TEST(SensorProgramRules, LevelAlarmModesLeaveTheOtherLevelsAlone) {
  struct TCase {
    int type, level, mode, expected;
  };
  for (const TCase& c : std::vector<TCase>{
           {0x00, 0, 2, 0x02},
           {0xFF, 0, 0, 0xFC},
           {0xFF, 3, 1, 0x7F},
           {0x1B, 1, 2, 0x1B},  // the mode it has already
           {0x1B, 2, 0, 0x0B},
           {0x00, 2, 7, 0x30},  // only the low two bits of the mode
       }) {
    const int type = WithLevelAlarmMode(c.type, c.level, c.mode);
    EXPECT_EQ(type, c.expected) << c.type << " level " << c.level;
    EXPECT_EQ(LevelAlarmMode(type, c.level), c.mode & 3);
  }
  EXPECT_EQ(LevelCount(0), 1);
  EXPECT_EQ(LevelCount(3), 4);
  EXPECT_EQ(LevelCount(270), 4) << "never more combos than levels";
  EXPECT_EQ(LevelCount(-5), 1);
}

TEST(SensorProgramRules, LevelTimesKeepTheirLimits) {
  EXPECT_EQ(LevelSeconds(251.7), 250);
  EXPECT_EQ(LevelSeconds(12.9), 12);
  EXPECT_TRUE(MinimumFitsMaximum(200, 0)) << "no maximum set";
  EXPECT_TRUE(MinimumFitsMaximum(60, 60));
  EXPECT_FALSE(MinimumFitsMaximum(61, 60));
  EXPECT_TRUE(MaximumTimeAccepted(8, 8 * 3600 + 59 * 60 + 59, 0));
  EXPECT_FALSE(MaximumTimeAccepted(9, 9 * 3600, 0));
  EXPECT_FALSE(MaximumTimeAccepted(0, 10, 20)) << "below the minimum";
}

TEST(SensorProgramRules, TheMaximumTimeCodeKeepsBits12And13) {
  // 1001 s no longer fits 12 bits of seconds: 16 minutes (unit 1 in bits 14-15).
  EXPECT_EQ(MaximumTimeCode(1001, 0x3000), 0x4000 | 0x3000 | 16);
  EXPECT_EQ(MaximumTimeCode(999, 0x1000 | 0x4000 | 7), 0x1000 | 999);
  EXPECT_EQ(MaximumTimeCode(0, 0x2000), 0x2000);
}

TEST(SensorProgramRules, TheWaitShowsAbove700ButNeverForLight) {
  EXPECT_TRUE(ShowsWaitTime(true, 5));
  EXPECT_TRUE(ShowsWaitTime(true, 7));
  EXPECT_FALSE(ShowsWaitTime(true, 8));
  EXPECT_FALSE(ShowsWaitTime(false, 5));
}

}  // namespace
}  // namespace reefdesk::sensorpage
