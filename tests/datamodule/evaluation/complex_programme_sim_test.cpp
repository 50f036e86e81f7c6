// One complex programme of a small simulated system, run by the data
// module's poll over the real bus library on a clock the test moves. While
// the temperature is above 25.0 the programme switches output 1 of the power
// unit on and doses 12 ml on pump 1; the units' journals show what reached
// them. At disconnect the controller gets the last readings and the
// programme's timers back, and the SMS module stops its status polling.
#include <gtest/gtest.h>

#include <functional>

#include "data_module_fixture.h"
#include "manual_tick_clock.h"
#include "simulated_system.h"

namespace reefdesk::test {
namespace {

constexpr const char* kProgrammeSystem = "complex-programme.json";
constexpr std::int64_t kCycleMs = 250;

constexpr std::uint8_t kController = 238;
constexpr std::uint8_t kPowerUnit = 0;
constexpr std::uint8_t kTemperatureUnit = 4;
constexpr std::uint8_t kPhUnit = 5;
constexpr std::uint8_t kPumpUnit = 6;
constexpr std::uint8_t kSmsModule = 19;

constexpr std::uint16_t kOutputStates = 1;     // StatoUscite of a power unit
constexpr std::uint16_t kManualDose = 1;       // DoseManuale of a pump unit
constexpr std::uint16_t kSensorReadings = 0;   // ValoreSensore of a sensor unit
constexpr std::uint16_t kSensors = 11;         // DefinizioneSensori
constexpr std::uint16_t kActivations = 51;     // ContatoriAttivazioneXY
constexpr std::uint16_t kDoseTimers = 52;      // ContatoriDosaggiXY
constexpr std::uint16_t kHandedReadings = 53;  // ValoriSensoriLetti
constexpr std::uint8_t kStatusPolling = 16;    // SMS module parameter

constexpr std::size_t kProgrammeOutput = 1;
constexpr std::size_t kProgrammePump = 1;
constexpr std::uint8_t kOutputOn = 0x80;
constexpr std::size_t kSensorRecord = 3;  // TipoSensore, Indirizzo, Sonda

class ComplexProgrammeOverSimulator : public DataModuleTest {
 protected:
  explicit ComplexProgrammeOverSimulator(const TSimulatedSystem::TFixturePatch& patch = {})
      : System(kProgrammeSystem, TJoin::AsMaster, patch) {}

  void SetUp() override {
    DataModuleTest::SetUp();
    ASSERT_EQ(System.Error(), "");
    Clock.Now = 10'000;
    Make().SetTickClock(Clock);
    System.Aim(*Module->KryMsConnection);
    ASSERT_TRUE(Module->Connect(2));
    // The test runs each cycle itself.
    Module->TimerRefresh->stop();
    // The pH unit stops answering once the program has taken it over: the
    // poll never gets its readings.
    ASSERT_TRUE(System.Simulator().queueFault(kPhUnit, {unitsim::FaultKind::kSilence, 0, 100000}));
  }

  unitsim::UnitJournal Journal(std::uint8_t address) {
    return System.Simulator().journal(address).value_or(unitsim::UnitJournal{});
  }

  // The writes of one element of an item, oldest first.
  std::vector<unitsim::Bytes> WritesOf(std::uint8_t address, std::uint16_t code,
                                       std::size_t element) {
    std::vector<unitsim::Bytes> writes;
    for (const unitsim::ItemWrite& write : Journal(address).writesOf(code)) {
      if (write.element == element) writes.push_back(write.bytes);
    }
    return writes;
  }

  bool OutputOn() {
    const auto writes = WritesOf(kPowerUnit, kOutputStates, kProgrammeOutput);
    return !writes.empty() && (writes.back().at(0) & kOutputOn) != 0;
  }

  // Runs poll cycles until `done` holds, at most `limit` of them; the tick
  // of the cycle after which it held.
  std::optional<std::int64_t> CycleUntil(const std::function<bool()>& done, int limit = 40) {
    for (int cycle = 0; cycle < limit; ++cycle) {
      const std::int64_t tick = Clock.Now;
      Module->TimerRefreshTimer();
      Clock.Now += kCycleMs;
      if (done()) return tick;
    }
    return std::nullopt;
  }

  TSimulatedSystem System;
  TManualTickClock Clock;
};

TEST_F(ComplexProgrammeOverSimulator, RunsWhileTheConditionHoldsAndHandsItsTimersBack) {
  // 25.3 degrees: the output goes on and the first dose goes out in the same
  // cycle.
  const auto doseWritten = [this] {
    return !WritesOf(kPumpUnit, kManualDose, kProgrammePump).empty();
  };
  const std::optional<std::int64_t> doseTick = CycleUntil(doseWritten);
  ASSERT_TRUE(doseTick.has_value()) << "no dose";
  EXPECT_EQ(WritesOf(kPumpUnit, kManualDose, kProgrammePump), (std::vector<unitsim::Bytes>{{12}}));
  EXPECT_TRUE(OutputOn());
  EXPECT_NE(
      System.Simulator().itemValue(kPowerUnit, kOutputStates)->at(kProgrammeOutput) & kOutputOn, 0);

  // 24.0 degrees: the request is released, and no dose follows.
  ASSERT_TRUE(System.Simulator().setItemValue(kTemperatureUnit, kSensorReadings, {240, 0}));
  ASSERT_TRUE(CycleUntil([this] { return !OutputOn(); }).has_value()) << "request kept";
  EXPECT_EQ(
      System.Simulator().itemValue(kPowerUnit, kOutputStates)->at(kProgrammeOutput) & kOutputOn, 0);

  // Five minutes after the dose the program lets go of the system.
  Clock.Now = *doseTick + 300'000;
  Module->TimerRefreshTimer();
  EXPECT_EQ(WritesOf(kPumpUnit, kManualDose, kProgrammePump).size(), 1u);
  Module->Disconnect();

  // The reading of the temperature, none for the pH probe that was never read.
  EXPECT_EQ(WritesOf(kController, kHandedReadings, 0), (std::vector<unitsim::Bytes>{{240}}));
  EXPECT_TRUE(WritesOf(kController, kHandedReadings, 1).empty());
  // Both counters are 16-bit words: the idle programme 0, its dosing row 300
  // seconds since the dose.
  EXPECT_EQ(WritesOf(kController, kActivations, 0), (std::vector<unitsim::Bytes>{{0, 0}}));
  EXPECT_EQ(WritesOf(kController, kDoseTimers, 0), (std::vector<unitsim::Bytes>{{0x2C, 0x01}}));
  // The SMS module's status polling ends.
  const unitsim::UnitJournal sms = Journal(kSmsModule);
  ASSERT_FALSE(sms.settings().empty());
  EXPECT_EQ(sms.settings().back(), (unitsim::SettingWrite{kStatusPolling, 0}));
  // The unread pH probe keeps its definition.
  EXPECT_TRUE(Journal(kController).writesOf(kSensors).empty());
  const unitsim::Bytes sensors = System.Simulator().itemValue(kController, kSensors).value();
  EXPECT_EQ(int{sensors.at(kSensorRecord + 1)}, kPhUnit);
  EXPECT_TRUE(Ui.Messages.empty()) << Ui.Messages.front();
}

// The controller ran the programme while the program was away, with a
// dosing row of interval 0: 1030 s since the activation, kept in whole
// minutes (0x4011, 17 minutes), and 1030 s since the row's one dose.
void ActiveFor1030Seconds(unitsim::SystemFixture& system) {
  constexpr std::uint16_t kDosingRows = 46;  // PompeProgrammiComplessi
  constexpr std::size_t kIntervalOfRow0 = 5;
  for (auto& unit : system.units) {
    if (unit->address() != kController) continue;
    unitsim::Bytes& rows = unit->items.at(kDosingRows).value;
    rows.at(kIntervalOfRow0) = 0;
    rows.at(kIntervalOfRow0 + 1) = 0;
    unit->items.at(kActivations).value.at(0) = 0x11;
    unit->items.at(kActivations).value.at(1) = 0x40;
    unit->items.at(kDoseTimers).value.at(0) = 1030 & 0xFF;
    unit->items.at(kDoseTimers).value.at(1) = 1030 >> 8;
  }
}

class ComplexProgrammeActiveAtConnect : public ComplexProgrammeOverSimulator {
 protected:
  ComplexProgrammeActiveAtConnect() : ComplexProgrammeOverSimulator(ActiveFor1030Seconds) {}
};

TEST_F(ComplexProgrammeActiveAtConnect, CarriesOnWithoutDosingAgain) {
  ASSERT_TRUE(CycleUntil([this] { return OutputOn(); }).has_value()) << "not running";
  ASSERT_EQ(Module->FStatusCache.ComplexStates.at(0).State, crsActive);
  // A few more cycles, past the time the row's dose was given.
  CycleUntil([] { return false; }, 8);
  EXPECT_TRUE(WritesOf(kPumpUnit, kManualDose, kProgrammePump).empty())
      << "the activation's dose was given before the disconnect";
  Module->Disconnect();
  // Still 17 minutes: the seeded activation is handed back as it came.
  EXPECT_EQ(WritesOf(kController, kActivations, 0), (std::vector<unitsim::Bytes>{{0x11, 0x40}}));
}

}  // namespace
}  // namespace reefdesk::test
