// Manual levels of pumps, channels and moons, and what the units are told.
#include <gtest/gtest.h>

#include <vector>

#include "manual_levels.h"

namespace reefdesk::dimmers {
namespace {

constexpr int kEnabled = 0x01;
constexpr int kFault = 0x02;
constexpr int kPolled = 0x0337;  // level 55 in mode 3

// The states are tested in order: off line or not enabled shows nothing, a fault shows mode 2, and
// only then does a level count. A level held by the controller or the unit is shown with 100 as
// its second value.
TEST(ManualLevels, Pumps) {
  struct Case {
    const char* name;
    bool online;
    int flags;
    bool controllerKeeps;
    int controllerLevel;
    int unitLevel;
    TManualLevel shown;
    bool accepts;
  };
  const Case cases[] = {
      {"off line", false, kEnabled, true, 40, 20, {0, 0}, false},
      {"not enabled", true, 0, true, 40, 20, {0, 0}, false},
      {"fault", true, kEnabled | kFault, true, 40, 20, {0, 2}, false},
      {"kept by the controller", true, kEnabled, true, 40, 20, {40, 100}, true},
      {"controller holds 255: the polled level and mode",
       true,
       kEnabled,
       true,
       255,
       20,
       {55, 3},
       true},
      {"firmware 7.00 itself: the unit's level", true, kEnabled, false, 40, 20, {20, 100}, true},
  };
  for (const Case& c : cases) {
    // The polled value goes into every case, so a result other than 55 in mode 3 shows that it was
    // not used.
    EXPECT_EQ(ManualPumpLevel(c.online, c.flags, c.controllerKeeps, c.controllerLevel, c.unitLevel,
                              kPolled),
              c.shown)
        << c.name;
    EXPECT_EQ(AcceptsManualPumpLevel(c.online, c.flags), c.accepts) << c.name;
  }
}

TEST(ManualLevels, ChannelsAndMoons) {
  EXPECT_EQ(ManualChannelLevel(false, kEnabled, 40, kPolled), (TManualLevel{0, 0}));
  EXPECT_EQ(ManualChannelLevel(true, 0, 40, kPolled), (TManualLevel{0, 0}));
  // Unlike a pump, a channel needs no enabled bit here: 0x08 alone is enough, and only flags of 0
  // shut it out.
  EXPECT_EQ(ManualChannelLevel(true, 0x08, 40, kPolled), (TManualLevel{40, 100}))
      << "a channel in fault is still usable";
  EXPECT_EQ(ManualChannelLevel(true, kEnabled, 255, kPolled), (TManualLevel{55, 3}));
  EXPECT_EQ(ManualMoonLevel(true, kEnabled, 150), (TManualLevel{255, 0}));
  // 101 and 100 mark the border: above 100 a moon shows 255 with 0, whatever the exact value.
  EXPECT_EQ(ManualMoonLevel(true, kEnabled, 101), (TManualLevel{255, 0}));
  EXPECT_EQ(ManualMoonLevel(true, kEnabled, 100), (TManualLevel{100, 100}));
  EXPECT_EQ(ManualMoonLevel(false, kEnabled, 50), (TManualLevel{0, 0}));
  EXPECT_EQ(ManualMoonLevel(true, 0, 50), (TManualLevel{0, 0}));
  EXPECT_FALSE(AcceptsManualLightLevel(false, kEnabled));
  EXPECT_TRUE(AcceptsManualLightLevel(true, 0x04));
}

// The unit is told the manual level before the one a programme asks, and
// 255 (its own programmes) when neither asks; only what it does not hold.
TEST(ManualLevels, SyncTellsOnlyWhatChanged) {
  constexpr int kAsked = 0x1437;  // level 55 asked by a complex programme
  // An empty written means that nothing is sent, because the unit already holds the level.
  struct Case {
    int controllerLevel, programLevel, unitLevel;
    std::optional<int> written;
  };
  // With 255 from the controller the programme decides, and only the low byte of its value is
  // sent: 0x1437 gives 55. A programme value of 0 asks for nothing, so 255 is sent. A controller
  // level of 0 is a real manual level and wins over the programme.
  for (const Case& c :
       {Case{40, kAsked, 20, 40}, Case{40, kAsked, 40, std::nullopt}, Case{40, 0, 20, 40},
        Case{255, kAsked, 20, 55}, Case{255, kAsked, 55, std::nullopt}, Case{255, 0, 20, 255},
        Case{255, 0, 255, std::nullopt}, Case{0, kAsked, 20, 0}}) {
    EXPECT_EQ(ManualLevelToSync(c.controllerLevel, c.programLevel, c.unitLevel), c.written)
        << c.controllerLevel << " " << c.programLevel << " " << c.unitLevel;
  }
}

// The result is one of the given flags, picked by rank and neither combined nor the highest
// number: 8 before 4, 4 before 1, and 1 before 2. No flags at all give 0.
TEST(ManualLevels, UnitFlagsTakeTheWorstState) {
  struct Case {
    std::vector<int> flags;
    int result;
  };
  for (const Case& c : {Case{{1, 8, 4}, 8}, Case{{1, 4, 2}, 4}, Case{{2, 1}, 1}, Case{{2, 0}, 2},
                        Case{{0, 0}, 0}, Case{{}, 0}}) {
    EXPECT_EQ(LightUnitFlags(c.flags), c.result);
  }
}

}  // namespace
}  // namespace reefdesk::dimmers
