// The levels the poll tells the dimmable units, over the real bus library
// and the full simulated system on a clock the test moves: the level a
// complex programme asks reaches the unit while the programme runs, a
// manual level kept by the controller goes before it, and the unit is let
// go (255) once the programme ends.
#include <gtest/gtest.h>

#include "data_module_fixture.h"
#include "manual_tick_clock.h"
#include "simulated_system.h"

namespace reefdesk::test {
namespace {

constexpr const char* kFullSystem = "full-system.json";
constexpr std::int64_t kCycleMs = 250;
constexpr std::uint8_t kController = 238;
constexpr std::uint8_t kSensorUnit = 4;
constexpr std::uint8_t kLightUnit = 7;  // DefinizioneDimmerLuce entry 0
constexpr std::uint8_t kPumpUnit = 9;   // DefinizioneDimmerPompe entry 0
constexpr std::uint16_t kSensorValues = 0;
constexpr std::uint16_t kUnitManualLevels = 2;  // of both dimmer kinds
constexpr std::uint16_t kConditions = 44;
constexpr std::size_t kConditionBytes = 10;
constexpr std::uint16_t kControllerLightLevels = 64;
constexpr std::uint16_t kControllerPumpLevels = 65;
constexpr std::uint8_t kNone = 255;
// Enough cycles for a full sensor round and two rounds of both light units.
constexpr int kCycles = 40;

using TBytes = std::vector<std::uint8_t>;

// The system without its dimmable-pump unit.
void WithoutDimmablePumps(unitsim::SystemFixture& system) {
  std::erase_if(system.units, [](const auto& unit) { return unit->address() == kPumpUnit; });
}

// Programme 0 of the fixture asks every channel of light entry 0 for 80 and
// pump 2 of dimmable-pump entry 0 for 60 while sensor 0 reads above 260
// (265 to start). Its time-of-day condition is taken out, and every manual
// level in the controller is none but channel 1 of the light, held at 35.
class PollDimmerLevels : public DataModuleTest {
 protected:
  explicit PollDimmerLevels(const TSimulatedSystem::TFixturePatch& patch = {})
      : System(kFullSystem, TJoin::AsMaster, patch) {}

  void SetUp() override {
    DataModuleTest::SetUp();
    ASSERT_EQ(System.Error(), "");
    TBytes conditions = Item(kController, kConditions);
    ASSERT_GE(conditions.size(), 2 * kConditionBytes);
    std::fill_n(conditions.begin() + kConditionBytes, kConditionBytes, 0);
    std::fill_n(conditions.begin() + kConditionBytes, 2, kNone);  // a free row
    Set(kController, kConditions, conditions);
    TBytes lights(Item(kController, kControllerLightLevels).size(), kNone);
    lights[1] = 35;
    Set(kController, kControllerLightLevels, lights);
    Set(kController, kControllerPumpLevels,
        TBytes(Item(kController, kControllerPumpLevels).size(), kNone));
    SetSensorReading(270);

    Clock.Now = 1'000'000;
    Make().SetTickClock(Clock);
    System.Aim(*Module->KryMsConnection);
    ASSERT_TRUE(Module->Connect(2));
    Module->TimerRefresh->stop();  // the test runs each cycle itself
  }

  TBytes Item(std::uint8_t address, std::uint16_t code) {
    return System.Simulator().itemValue(address, code).value_or(TBytes{});
  }
  void Set(std::uint8_t address, std::uint16_t code, const TBytes& bytes) {
    ASSERT_TRUE(System.Simulator().setItemValue(address, code, bytes)) << code;
  }
  // Sensor 0: probe 0 of the sensor unit, which sends its words high byte
  // first.
  void SetSensorReading(int value) {
    TBytes values = Item(kSensorUnit, kSensorValues);
    ASSERT_GE(values.size(), 2u);
    values[0] = static_cast<std::uint8_t>(value >> 8);
    values[1] = static_cast<std::uint8_t>(value);
    Set(kSensorUnit, kSensorValues, values);
  }
  void RunCycles(int cycles) {
    for (int cycle = 0; cycle < cycles; ++cycle) {
      Module->TimerRefreshTimer();
      Clock.Now += kCycleMs;
    }
  }

  TSimulatedSystem System;
  TManualTickClock Clock;
};

TEST_F(PollDimmerLevels, AProgrammesLevelReachesTheUnitsAfterTheManualOnes) {
  RunCycles(kCycles);
  ASSERT_EQ(Module->FStatusCache.ComplexStates.at(0).State, crsActive);
  EXPECT_EQ(Item(kLightUnit, kUnitManualLevels), (TBytes{80, 35, 80, 80}))
      << "the programme's level; channel 1 its manual level";
  EXPECT_EQ(Item(kPumpUnit, kUnitManualLevels), (TBytes{kNone, kNone, 60, kNone}));

  // The user sets pump 2 by hand while the programme still asks it.
  Module->SelectDimmerPumpUnit(0);
  Module->SetManualDimmerPump(45, 2);
  RunCycles(kCycles);
  EXPECT_EQ(Item(kPumpUnit, kUnitManualLevels), (TBytes{kNone, kNone, 45, kNone}));

  // The programme ends and the hand lets go: the units follow their own
  // programmes again, but for the light's manual channel.
  SetSensorReading(240);
  Module->SelectDimmerPumpUnit(0);
  Module->SetManualDimmerPump(kNone, 2);
  RunCycles(kCycles);
  EXPECT_EQ(Module->FStatusCache.ComplexStates.at(0).State, crsIdle);
  EXPECT_EQ(Item(kLightUnit, kUnitManualLevels), (TBytes{kNone, 35, kNone, kNone}));
  EXPECT_EQ(Item(kPumpUnit, kUnitManualLevels), (TBytes(4, kNone)));
}

class PollDimmerLevelsWithoutDimmablePumps : public PollDimmerLevels {
 protected:
  PollDimmerLevelsWithoutDimmablePumps() : PollDimmerLevels(WithoutDimmablePumps) {}
};

TEST_F(PollDimmerLevelsWithoutDimmablePumps, TheLightIsLetGoWhenTheProgrammeEnds) {
  RunCycles(kCycles);
  ASSERT_EQ(Module->DimmerPompe->GetDeviceCount(), 0);
  EXPECT_EQ(Item(kLightUnit, kUnitManualLevels), (TBytes{80, 35, 80, 80}));
  SetSensorReading(240);
  RunCycles(kCycles);
  EXPECT_EQ(Item(kLightUnit, kUnitManualLevels), (TBytes{kNone, 35, kNone, kNone}));
}

}  // namespace
}  // namespace reefdesk::test
