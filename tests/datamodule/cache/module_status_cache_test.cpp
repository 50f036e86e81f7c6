// The data module's status cache over the fake bus: made from the
// controller's tables read at connect, read by the status-bar flags and their
// hints, and released at disconnect.
#include <gtest/gtest.h>

#include "manual_tick_clock.h"
#include "tables_fake_bus_fixture.h"

namespace reefdesk::test {
namespace {

class ModuleStatusCache : public TablesOverFakeBus {
 public:
  // Twelve slaves; power units at 2 and 3 and one off the bus, two sensors,
  // a dosing-pump unit and a dimmable-pump unit.
  void BuildSystem(bool dimmerPumps) {
    SlaveIds(12);
    Records(kPowerUnits, {{4, 2, 0}, {8, 255, 0}, {6, 3, 0}});
    Records(kSensors, {{0, 2, 0}, {5, 3, 1}});
    Records(kPumpUnits, {{3, 4, 0}, {2, 255, 0}});
    if (dimmerPumps) {
      Records(kDimmerPumps, {{2, 6, 0}});
    } else {
      Controller->Items.erase(kDimmerPumps);
    }
    ConnectAndRead();
    Module->SetTickClock(Clock);
    Module->FConnectTick = Clock.NowMs();
    Module->BuildStatusCache();
  }

  TManualTickClock Clock;
};

TEST_F(ModuleStatusCache, MadeFromTheTablesAndReadByTheStatusBar) {
  Clock.Now = -5000;  // a tick count may start anywhere
  BuildSystem(true);
  const TStatusCache& cache = Module->FStatusCache;
  ASSERT_EQ(cache.PowerUnitStatus.size(), 2u) << "the unit off the bus has no entry";
  EXPECT_EQ(cache.PowerUnitStatus[0].UnitIndex, 0);
  EXPECT_EQ(cache.PowerUnitStatus[1].UnitIndex, 2);
  EXPECT_EQ(cache.MaxOutputs, 6);
  EXPECT_EQ(cache.SensorStatus.size(), 2u);
  ASSERT_EQ(cache.PumpUnitStatus.size(), 2u);
  EXPECT_EQ(cache.PumpUnitStatus[0].States.size(), 3u);
  EXPECT_TRUE(cache.PumpUnitStatus[1].States.empty());
  ASSERT_EQ(cache.DimmerPumpStatus.size(), 1u);
  EXPECT_EQ(cache.DimmerPumpStatus[0].States.size(), 2u);
  EXPECT_EQ(Module->TickCount(), -5000);

  // Nothing read yet: the power units and the sensors do not answer.
  EXPECT_EQ(Module->GetAlarmFlags(), 0x0010);
  const QString text = Module->BuildAlarmText(16);
  EXPECT_EQ(text.count(QStringLiteral("\n  ")), 4) << text.toStdString();
  EXPECT_TRUE(Module->BuildAlarmText(512).isEmpty());
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(ModuleStatusCache, ReleasedAtDisconnectAndRebuiltForTheNextSystem) {
  BuildSystem(true);
  ASSERT_FALSE(Module->FStatusCache.DimmerPumpStatus.empty());
  Module->Disconnect();
  EXPECT_TRUE(Module->FStatusCache.PowerUnitStatus.empty());
  EXPECT_TRUE(Module->FStatusCache.DimmerPumpStatus.empty());
  EXPECT_EQ(Module->FStatusCache.MaxOutputs, 0);
  EXPECT_EQ(Module->GetAlarmFlags(), 0);
  EXPECT_TRUE(Module->BuildAlarmText(16).isEmpty());

  BuildSystem(false);
  EXPECT_EQ(Module->FStatusCache.PowerUnitStatus.size(), 2u);
  EXPECT_TRUE(Module->FStatusCache.DimmerPumpStatus.empty())
      << "no dimmable pumps left from the last connection";
}

TEST_F(ModuleStatusCache, OutputProgrammeLocksFollowThePollTick) {
  BuildSystem(true);
  // No ProgrammiUscite on this controller: no locks, nothing to latch.
  EXPECT_TRUE(Module->FStatusCache.OutputProgramLocks.empty());
  Module->SetProgramState(0, 1);
  EXPECT_FALSE(Module->IsOutputProgramLocked(0));
  EXPECT_FALSE(Module->HasLockedSensorProgram(0));
  EXPECT_EQ(THydroDataModule::MsToTimeCode(3'600'000), 0x403C);
  EXPECT_EQ(THydroDataModule::TimeCodeToMs(0x4005), 300'000);
}

}  // namespace
}  // namespace reefdesk::test

namespace reefdesk::test {
namespace {

constexpr unsigned kHandedBackReadings = 53;  // ValoriSensoriLetti
constexpr unsigned kSensorReadings = 0;       // ValoreSensore of a sensor unit
constexpr unsigned kSensorProbeKinds = 1;     // TipoSonde
constexpr int kSensorModel = 258;
constexpr int kSensorRecord = 3;  // TipoSensore, Indirizzo, Sonda

class CounterHandOver : public TablesOverFakeBus {
 public:
  int SensorAddress(int entry) {
    return Controller->Items[kSensors].Memory[static_cast<std::size_t>(entry * kSensorRecord + 1)];
  }
};

// A probe beyond the readings its unit reported loses its definition; a
// sensor whose unit's readings were never read keeps it.
TEST_F(CounterHandOver, OnlyAKnownReadingCountDeletesASensor) {
  SlaveIds(12);
  Records(kSensors, {{0, 2, 0}, {0, 2, 3}, {0, 4, 0}});
  Controller->Items[kHandedBackReadings] = TFakeItem::Vector(3, 1);
  Unit(2, kSensorModel).Items[kSensorReadings] = TFakeItem::Vector(1, 1);
  TFakeUnit& unread = Unit(4, kSensorModel);
  unread.Items.erase(kSensorReadings);
  unread.Items[kSensorProbeKinds] = TFakeItem::Single(1);
  ConnectAndRead();

  Module->SaveComplexCounters();
  EXPECT_EQ(SensorAddress(0), 2);
  EXPECT_EQ(SensorAddress(1), 255) << "probe 3 of a unit with one reading";
  EXPECT_EQ(SensorAddress(2), 4) << "readings never read";
}

}  // namespace
}  // namespace reefdesk::test
