/*
 * Checks how an output's state is merged from its sources, when the next full download falls due
 * and which digital sensor readings are alarms. The merge and alarm tests run tables of cases
 * through one call each. The download tests pass the tick from NextDownloadTick on to
 * IsDownloadDue, with seeded generators so that a run can be repeated.
 */
#include "output_merge.h"

#include <gtest/gtest.h>

#include <limits>

#include "sensor_alarm.h"

namespace reefdesk::poll {
namespace {

struct TMergeCase {
  const char* Name;
  TOutputSources Sources;
  bool LightPassDone;
  int Expected;
};

TEST(OutputMerge, PrioritiesLightStatesAndManual) {
  // The low seven bits of a state are its priority and bit 7 is the on flag. So 0xB5 has priority
  // 53 and goes above a blackout of 50, while 0x81 has priority 1 and gives way. Manual overrides
  // the other sources: 120 for off, 248 for on.
  const TMergeCase cases[] = {
      {"programme alone", {0x83, 0, 0, 0, false, false}, true, 0x83},
      {"blackout above a weaker programme", {0x81, 50, 0, 0, false, false}, true, 50},
      {"programme above the blackout", {0xB5, 50, 0, 0, false, false}, true, 0xB5},
      {"extra above the programme", {0x02, 0, 0x85, 0, false, false}, true, 0x85},
      {"extra compared with the programme, not the blackout",
       {0x01, 50, 0x05, 0, false, false},
       true,
       0x05},
      {"equal priorities keep the programme", {0x83, 0x03, 0, 0, false, false}, true, 0x83},
      {"65 before the dimmer pass", {0x83, 0, 0, 65, false, false}, false, 193},
      {"65 with bit 7 before the dimmer pass", {0, 0, 0, 65 | 0x80, false, false}, false, 193},
      {"65 after the dimmer pass", {0x83, 0, 0, 65, false, false}, true, 0x83},
      {"manual off", {0x83, 50, 0, 65, true, false}, false, 120},
      {"manual on", {0x83, 0, 0, 0, true, true}, true, 120 | 0x80},
      {"manual-on bit without manual", {0x03, 0, 0, 0, false, true}, true, 0x03},
  };
  for (const TMergeCase& c : cases) {
    EXPECT_EQ(MergeOutputState(c.Sources, c.LightPassDone), c.Expected) << c.Name;
  }
}

TEST(OutputMerge, FullDownloadAtASeededFourToEightMinutes) {
  EXPECT_TRUE(IsDownloadDue(std::nullopt, 0));
  std::mt19937 first(1234);
  std::mt19937 second(1234);
  for (const std::int64_t now :
       {std::int64_t{-172800000}, std::int64_t{0}, (std::int64_t{1} << 32) - 1000}) {
    const std::int64_t next = NextDownloadTick(now, first);
    EXPECT_EQ(next, NextDownloadTick(now, second)) << "the same seed, the same ticks";
    EXPECT_GE(next - now, 400000);
    EXPECT_LE(next - now, 800000);
    EXPECT_FALSE(IsDownloadDue(next, now));
    EXPECT_FALSE(IsDownloadDue(next, next));
    EXPECT_TRUE(IsDownloadDue(next, next + 1));
  }
  // Past the 32-bit wrap the next download still lies ahead.
  const std::int64_t beforeWrap = (std::int64_t{1} << 32) - 1000;
  std::mt19937 random(7);
  const std::int64_t next = NextDownloadTick(beforeWrap, random);
  EXPECT_GT(next, std::int64_t{std::numeric_limits<std::uint32_t>::max()});
  // The clock is now 1000 ms past 2^32. A next tick cut to 32 bits would be a small number and
  // look overdue here.
  EXPECT_FALSE(IsDownloadDue(next, beforeWrap + 2000));
}

TEST(OutputMerge, SeedsSpreadOverTheWholeRange) {
  std::mt19937 random(99);
  std::int64_t lowest = kMaxDownloadWaitMs;
  std::int64_t highest = kMinDownloadWaitMs;
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t wait = NextDownloadTick(0, random);
    lowest = std::min(lowest, wait);
    highest = std::max(highest, wait);
  }
  // Each bound leaves 20000 ms, a twentieth of the range, so 1000 evenly spread draws are all but
  // certain to reach both ends.
  EXPECT_LT(lowest, 420000);
  EXPECT_GT(highest, 780000);
}

TEST(SensorAlarm, DigitalReadingsNameABitPair) {
  // Reading n from 1 to 4 looks at bits 2n-2 and 2n-1 of the type, so reading 3 looks at
  // 0b00110000. Readings outside 1 to 4 give no alarm even with all eight bits set.
  struct {
    int Type;
    int Reading;
    bool Alarm;
  } const cases[] = {
      {0b00000001, 1, true}, {0b00000010, 1, true}, {0b00000100, 1, false}, {0b00001100, 2, true},
      {0b00110000, 3, true}, {0b11000000, 4, true}, {0b00111111, 4, false}, {0xFF, 0, false},
      {0xFF, 5, false},      {0xFF, 16, false},     {0xFF, -3, false},      {0xFF, 40, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDigitalReadingInAlarm(c.Type, c.Reading), c.Alarm)
        << "type " << c.Type << " reading " << c.Reading;
  }
}

}  // namespace
}  // namespace reefdesk::poll
