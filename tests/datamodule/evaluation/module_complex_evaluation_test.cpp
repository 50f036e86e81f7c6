// The data module runs the complex programmes of a small system over the fake
// bus: a temperature sensor, a power unit and a dosing-pump unit, and one
// programme that switches an output on and doses while the temperature is
// above 25.0.
#include <gtest/gtest.h>

#include "manual_tick_clock.h"
#include "tables_fake_bus_fixture.h"

namespace reefdesk::test {
namespace {

constexpr unsigned kConditions = 44;
constexpr unsigned kOutputActions = 45;
constexpr unsigned kDosingActions = 46;
constexpr unsigned kManualDose = 1;  // DoseManuale of a pump unit
constexpr int kPowerUnitModel = 257;
constexpr int kSensorModel = 258;
constexpr int kPumpUnitModel = 259;
constexpr int F = 255;

class ModuleComplexPrograms : public TablesOverFakeBus {
 protected:
  void SetUp() override {
    TablesOverFakeBus::SetUp();
    Controller->Properties.VersionMajor = 8;
    SlaveIds(12);
    Records(kPowerUnits, {{4, 2, 0}});
    Unit(2, kPowerUnitModel);
    Records(kSensors, {{0, 3, 0}});
    Unit(3, kSensorModel);
    Records(kPumpUnits, {{3, 4, 0}});
    TFakeUnit& pumps = Unit(4, kPumpUnitModel);
    pumps.Items[kManualDose] = TFakeItem::Vector(3, 1);
    Dose = &pumps.Items[kManualDose];
    // Two programme slots, no time limit.
    Controller->Items[kComplexTimes] = TFakeItem::Vector(2, 2);
    // Programme 0: temperature (sensor 0) above 250; a free row.
    Bytes(kConditions, 10, {0, 0, 1, 250, 0, 0, 0, 0, 0, 0, F, F, 0, 0, 0, 0, 0, 0, 0, 0});
    // Output 1 of the power unit on.
    Records(kOutputActions, {{0, 0, 0x81}, {F, F, 0}});
    // 12 ml on pump 1 every 60 s; a row naming pump 5 of the unit's three.
    Bytes(kDosingActions, 7, {0, 0, 1, 12, 0, 60, 0, 0, 0, 5, 12, 0, 60, 0});
    ConnectAndRead();
    Module->SetTickClock(Clock);
    Module->BuildStatusCache();
  }

  // A table of rows of `size` bytes.
  void Bytes(unsigned code, int size, std::vector<std::uint8_t> memory) {
    TFakeItem& item = Controller->Items[code] =
        TFakeItem::Vector(static_cast<int>(memory.size()) / size, size);
    item.Structured = true;
    item.Memory = std::move(memory);
  }

  void Cycle(std::int64_t tick, int temperature) {
    Module->FPollTick = tick;
    Module->FStatusCache.SensorStatus[0].Value = temperature;
    Module->EvaluateSensorPrograms();  // clears the requests, as the poll does
    Module->EvaluateComplexPrograms();
  }

  TManualTickClock Clock;
  TFakeItem* Dose = nullptr;
};

TEST_F(ModuleComplexPrograms, RequestsAndDosesWhileTheConditionHolds) {
  ASSERT_TRUE(Module->HasComplexPrograms());
  ASSERT_EQ(Module->FStatusCache.ComplexStates.size(), 2u);
  Cycle(1'000, 251);
  EXPECT_EQ(Module->FStatusCache.PowerUnitStatus[0].ProgramStates[1], 0x80 | 90);
  EXPECT_EQ(Dose->Memory, (std::vector<std::uint8_t>{0, 12, 0})) << "written at once";
  EXPECT_EQ(Module->FStatusCache.ComplexStates[0].State, crsActive);

  Dose->Memory = {0, 0, 0};
  Cycle(31'000, 251);
  EXPECT_EQ(Dose->Memory, (std::vector<std::uint8_t>{0, 0, 0})) << "not before 60 s";
  Cycle(61'250, 251);
  EXPECT_EQ(Dose->Memory, (std::vector<std::uint8_t>{0, 12, 0}));

  Dose->Memory = {0, 0, 0};
  Cycle(200'000, 249);
  EXPECT_EQ(Module->FStatusCache.PowerUnitStatus[0].ProgramStates[1], 0) << "request released";
  EXPECT_EQ(Dose->Memory, (std::vector<std::uint8_t>{0, 0, 0}));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(ModuleComplexPrograms, NothingWhenNotConnected) {
  Module->Disconnect();
  Module->FPollTick = 1'000;
  Module->EvaluateComplexPrograms();
  int priority = 0;
  EXPECT_FALSE(Module->EvaluateComplexCondition(0, priority, 0));
  EXPECT_EQ(Dose->Memory, (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(ModuleComplexPrograms, OneConditionRaisesThePriority) {
  Module->FStatusCache.SensorStatus[0].Value = 300;
  int priority = 0;
  EXPECT_TRUE(Module->EvaluateComplexCondition(0, priority, 0));
  EXPECT_EQ(priority, 90);
  EXPECT_FALSE(Module->EvaluateComplexCondition(1, priority, 0)) << "a free row";
  EXPECT_FALSE(Module->EvaluateComplexCondition(5, priority, 0)) << "beyond the table";
}

}  // namespace
}  // namespace reefdesk::test
