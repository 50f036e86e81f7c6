// The controller clock taken anew from the unit that keeps it, over the real
// bus library and the full simulated system: the power unit DispositivoTimer
// names, the controller, the fall-back, and the repair of a lost clock.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "broadcast_heard.h"
#include "clock_test_support.h"
#include "fake_pc_clock.h"
#include "simulated_module_fixture.h"

namespace reefdesk::test {
namespace {

using testing::DayNumbers;
using testing::Serial;
using testing::TFakePcClock;

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::uint8_t kController = 238;
constexpr std::uint8_t kTimerCode = 19;         // DispositivoTimer
constexpr std::uint8_t kBlackoutCounters = 35;  // ContatoriBlackOut
constexpr std::uint8_t kOutputStates = 1;       // StatoUscite of a power unit
// Address and number of outputs of each simulated power unit; the second gives the length of the
// state vector to expect.
const std::vector<std::pair<std::uint8_t, std::size_t>> kPowerUnits{{0, 8}, {1, 8}, {2, 6}, {3, 4}};

// Notes each requested wait and returns at once, so a test can check the waits without spending
// the time.
class TRecordingSleeper final : public TSleeper {
 public:
  void Sleep(std::chrono::milliseconds duration) override { Waits.push_back(duration); }
  std::vector<std::chrono::milliseconds> Waits;
};

// The simulator keeps a unit's clock as one count of seconds, so the day number and the time of
// day are joined here.
std::int64_t SecondsSince2000(QDate date, int secondsOfDay) {
  return DayNumbers::Of(date) * kSecondsPerDay + secondsOfDay;
}

class ClockResync : public SimulatedModuleTest {
 protected:
  ClockResync() : SimulatedModuleTest("full-system.json", TJoin::AsGuest) {}

  void SetUp() override {
    SimulatedModuleTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // before the module is used.
    if (HasFatalFailure()) return;
    for (TMsDevice* device :
         {Module->Master, Module->Ciabatta, Module->Sensore, Module->Pompa, Module->ModuloSMS,
          Module->DimmerLuce, Module->DimmerPompe, Module->ModuloEthernet}) {
      // A kind of device that does not connect is passed over, but one that connects and then
      // cannot load its data ends the set-up.
      if (device->Connect()) {
        ASSERT_TRUE(device->InitData()) << device->Name();
      }
    }
    // The loop ends with other devices in use, so the master's selection is put back to device 0
    // before the tests start.
    Module->Master->SetSelectedDevice(0);
    Module->SetPcClock(std::make_unique<TFakePcClock>(Now));
    auto sleeper = std::make_unique<TRecordingSleeper>();
    // The raw pointer is taken before the move, since the module owns the sleeper from then on. It
    // is valid only as long as the module keeps that sleeper.
    Sleeper = sleeper.get();
    Module->SetSleeper(std::move(sleeper));
    // With both bases equal, the controller clock starts out level with the PC clock.
    Module->FControllerClockBase = Now;
    Module->FPcClockBase = Now;
    // Each unit starts at 2000-01-01 with a clock that is not lost, far from the times the tests
    // expect, so a unit that was not set or a wrong source shows up.
    for (const auto& unit : System.Fixture().units) {
      ASSERT_TRUE(System.Simulator().setUnitClock(unit->address(), {0, false}));
    }
  }

  // The item is changed in the simulator and then loaded again, because the module would otherwise
  // go on using the value it read earlier.
  void NameTimerUnit(std::uint8_t address) {
    ASSERT_TRUE(System.Simulator().setItemValue(kController, kTimerCode, {address}));
    ASSERT_TRUE(Module->DispositivoTimer->LoadAllData());
  }

  // The controller clock the module keeps, in seconds since 2000-01-01.
  std::int64_t ModuleClockSeconds() {
    // The serials count days as floating point, so the difference is rounded to whole seconds, not
    // truncated.
    const TDateTime clock = Module->GetControllerDate() + Module->GetControllerTime();
    return static_cast<std::int64_t>(std::llround((clock - Serial(2000, 1, 1)) * kSecondsPerDay));
  }

  std::vector<std::uint8_t> OutputStates(std::uint8_t address) {
    return System.Simulator().itemValue(address, kOutputStates).value();
  }

  const TDateTime Now = Serial(2024, 6, 15, 12, 0, 0);
  TRecordingSleeper* Sleeper = nullptr;
};

TEST_F(ClockResync, ReadsTheUnitTheTimerItemNames) {
  struct Case {
    const char* name;
    std::uint8_t timerItem;
    std::uint8_t readFrom;
  };
  const Case cases[] = {
      {"a power unit", 2, 2},
      {"the controller above the slaves", kController, kController},
      {"no power unit at that slave address: the controller", 15, kController},
  };
  // Each case sets its own minute, 08:01, 08:02 and 08:03. The cases lie 60 s apart and the
  // tolerance is 5 s, so a reading left from the case before cannot pass.
  int minute = 0;
  for (const Case& c : cases) {
    NameTimerUnit(c.timerItem);
    const std::int64_t unitTime = SecondsSince2000(QDate(2025, 2, 3), 8 * 3600 + ++minute * 60);
    ASSERT_TRUE(System.Simulator().setUnitClock(c.readFrom, {unitTime, false}));
    EXPECT_TRUE(Module->ResyncControllerClock()) << c.name;
    EXPECT_LE(std::abs(ModuleClockSeconds() - unitTime), 5) << c.name;
    EXPECT_DOUBLE_EQ(Module->FPcClockBase, Now) << c.name;
  }
  // None of these clocks was lost, so the repair and its wait must not have run.
  EXPECT_TRUE(Sleeper->Waits.empty());
}

TEST_F(ClockResync, ALostClockWaitsThenGivesEveryUnitThePcClock) {
  NameTimerUnit(0);
  ASSERT_TRUE(System.Simulator().setUnitClock(0, {0, true}));
  // Unit 5 is not the timer unit. Its lost clock shows that the repair reaches the other units and
  // not only the one that was read.
  ASSERT_TRUE(System.Simulator().setUnitClock(5, {0, true}));
  // The counter reads 0: the power has just come back.
  EXPECT_TRUE(Module->ResyncControllerClock());
  EXPECT_EQ(Sleeper->Waits, (std::vector<std::chrono::milliseconds>{std::chrono::seconds(3)}));
  // The broadcast gets no reply, so the units' outputs and clocks may be looked at only after it
  // has been heard.
  ASSERT_TRUE(BroadcastHeard(System.Simulator()));
  int forcedBroadcasts = 0;
  for (const auto& entry : System.Simulator().frameLog()) {
    // 80 is the clock command, 128, and 97 the flag byte of a forced setting; an ordinary one
    // carries 87. The forced setting must go out once, not once per unit.
    if (entry.text.rfind("pc> 254 ", 0) == 0 &&
        entry.text.find(" 00 80 97 ") != std::string::npos) {
      ++forcedBroadcasts;
    }
  }
  EXPECT_EQ(forcedBroadcasts, 1);
  for (const auto& [address, outputs] : kPowerUnits) {
    // After a fresh power return every output of every power unit is set to 120.
    EXPECT_EQ(OutputStates(address), std::vector<std::uint8_t>(outputs, 120)) << int{address};
  }
  const std::int64_t pcTime = SecondsSince2000(QDate(2024, 6, 15), 12 * 3600);
  for (const auto& unit : System.Fixture().units) {
    const auto clock = System.Simulator().unitClock(unit->address());
    ASSERT_TRUE(clock);
    EXPECT_FALSE(clock->lost) << unit->identity.name;
    EXPECT_LE(std::abs(clock->secondsSince2000 - pcTime), 5) << unit->identity.name;
  }
}

TEST_F(ClockResync, ALostClockLongAfterABlackoutLeavesTheOutputs) {
  NameTimerUnit(0);
  // With the first counter at 200 the power return is no longer recent. The clock is still
  // repaired, but the outputs must not be touched.
  ASSERT_TRUE(System.Simulator().setItemValue(kController, kBlackoutCounters, {200, 0, 0, 0}));
  // Taken before the resync, since the test compares the outputs with what they were and not with
  // a fixed value.
  const std::vector<std::uint8_t> before = OutputStates(1);
  ASSERT_TRUE(System.Simulator().setUnitClock(0, {0, true}));
  EXPECT_TRUE(Module->ResyncControllerClock());
  ASSERT_TRUE(BroadcastHeard(System.Simulator()));
  EXPECT_EQ(OutputStates(1), before);
  EXPECT_FALSE(System.Simulator().unitClock(0)->lost);
}

TEST_F(ClockResync, AFailedReadKeepsTheFoldAndFails) {
  NameTimerUnit(kController);
  Module->FControllerClockBase = Serial(2024, 6, 15, 14, 0);
  Module->FPcClockBase = Serial(2024, 6, 15, 11, 0);  // the controller three hours ahead
  // The fault spoils the clock read alone: the disconnect's hand-back after
  // it must reach the controller.
  ASSERT_TRUE(System.Simulator().queueFault(kController, {unitsim::FaultKind::kReplyCode, 147, 1}));
  EXPECT_FALSE(Module->ResyncControllerClock());
  // Even without a reading both bases move on to the present: 14:00 plus the hour since 11:00
  // gives 15:00, so the three hours' lead is kept.
  EXPECT_DOUBLE_EQ(Module->FPcClockBase, Now);
  EXPECT_NEAR(Module->FControllerClockBase, Serial(2024, 6, 15, 15, 0), 1.0 / kSecondsPerDay);

  // The disconnect must raise no message, and a resync afterwards reports failure.
  Module->Disconnect();
  EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
  EXPECT_FALSE(Module->ResyncControllerClock());
}

}  // namespace
}  // namespace reefdesk::test
