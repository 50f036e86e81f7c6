// The data module's controller clock: without a bus it follows the PC clock;
// over the real bus library its broadcast sets the clock of every simulated
// unit.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "clock_test_support.h"
#include "fake_pc_clock.h"
#include "simulated_module_fixture.h"

namespace reefdesk::test {
namespace {

using testing::DayNumbers;
using testing::Serial;
using testing::TFakePcClock;

constexpr double kOneSecond = 1.0 / 86400;
constexpr std::int64_t kSecondsPerDay = 86400;

class ModuleClock : public DataModuleTest {};

TEST_F(ModuleClock, WithoutAResyncTheControllerClockIsThePcClock) {
  THydroDataModule& module = Make();
  auto clock = std::make_unique<TFakePcClock>(Serial(2024, 6, 15, 22, 30));
  TFakePcClock& pc = *clock;
  module.SetPcClock(std::move(clock));
  EXPECT_DOUBLE_EQ(module.GetControllerDate(), Serial(2024, 6, 15));
  EXPECT_NEAR(module.GetControllerTime(), Serial(1899, 12, 30, 22, 30), kOneSecond / 10);
  pc.NowValue = Serial(2024, 6, 16, 0, 15);
  EXPECT_DOUBLE_EQ(module.GetControllerDate(), Serial(2024, 6, 16));
  EXPECT_NEAR(module.GetControllerTime(), Serial(1899, 12, 30, 0, 15), kOneSecond / 10);
}

TEST_F(ModuleClock, TimeStampsAndRuleDatesUseTheDictionarysDayNumbers) {
  THydroDataModule& module = Make();
  EXPECT_NEAR(module.DeviceTimeToDateTime(90000, 0), Serial(2000, 1, 2, 1, 0, 0), kOneSecond / 10);
  EXPECT_DOUBLE_EQ(module.DeviceTimeToDateTime(-5, DayNumbers::Of(QDate(2024, 6, 16))),
                   Serial(2024, 6, 16));
  EXPECT_DOUBLE_EQ(module.GetTimeZoneTransitionDate(2024, 10, 5, 0), Serial(2024, 10, 27));
}

class SimulatedClock : public SimulatedModuleTest {
 protected:
  SimulatedClock() : SimulatedModuleTest("small-system.json", TJoin::AsMaster) {}

  void SetUp() override {
    SimulatedModuleTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Module->Master->Connect());
    ASSERT_TRUE(Module->IsConnected());
    // As after a connect, a unit is the library's current device.
    Module->Master->SetSelectedDevice(0);
    auto clock = std::make_unique<TFakePcClock>(Serial(2024, 6, 15, 21, 30));
    Pc = clock.get();
    Module->SetPcClock(std::move(clock));
  }

  // Every unit's clock is the date and time given, give or take the seconds
  // the test took, and none reports it lost.
  void ExpectEveryUnitAt(QDate date, int secondsOfDay) {
    ASSERT_TRUE(BroadcastHeard());
    const std::int64_t expected = DayNumbers::Of(date) * kSecondsPerDay + secondsOfDay;
    for (const auto& unit : System.Fixture().units) {
      const auto clock = System.Simulator().unitClock(unit->address());
      ASSERT_TRUE(clock);
      EXPECT_FALSE(clock->lost) << unit->identity.name;
      EXPECT_GE(clock->secondsSince2000, expected) << unit->identity.name;
      EXPECT_LE(clock->secondsSince2000 - expected, 5) << unit->identity.name;
    }
  }

  // A broadcast has no reply, and the next request purges the line: on a
  // pseudo-terminal that drops what the units have not read yet, so the test
  // waits until they have heard it before it asks anything more.
  bool BroadcastHeard() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const auto& entry : System.Simulator().frameLog()) {
        if (entry.text.rfind("pc> 254 ", 0) == 0) return true;
      }
      std::this_thread::yield();
    }
    return false;
  }

  TFakePcClock* Pc = nullptr;
};

TEST_F(SimulatedClock, SettingTheTimeAfterAnHourWithoutResyncKeepsTheDateShownNow) {
  for (const auto& unit : System.Fixture().units) {
    ASSERT_TRUE(System.Simulator().setUnitClock(unit->address(), {0, true}));
  }
  // Resynced at 21:30 with the controller two hours ahead; an hour on, it
  // shows 00:30 of the next day.
  Module->FControllerClockBase = Serial(2024, 6, 15, 23, 30);
  Module->FPcClockBase = Serial(2024, 6, 15, 21, 30);
  Pc->NowValue = Serial(2024, 6, 15, 22, 30);

  Module->SetControllerTime(Serial(1899, 12, 30, 8, 15, 30));

  ExpectEveryUnitAt(QDate(2024, 6, 16), 8 * 3600 + 15 * 60 + 30);
  EXPECT_DOUBLE_EQ(Module->GetControllerDate(), Serial(2024, 6, 16));
  EXPECT_NEAR(Module->GetControllerTime(), Serial(1899, 12, 30, 8, 15, 30), kOneSecond / 10);
  // One broadcast, forced, and no unit answered it.
  int broadcasts = 0;
  for (const auto& entry : System.Simulator().frameLog()) {
    if (entry.text.rfind("pc> 254 ", 0) == 0) {
      ++broadcasts;
      EXPECT_NE(entry.text.find(" 80 97 "), std::string::npos) << entry.text;
    }
  }
  EXPECT_EQ(broadcasts, 1);
}

TEST_F(SimulatedClock, AnUnforcedBroadcastSendsTheClockAsItIsNow) {
  Module->FControllerClockBase = Serial(2024, 6, 17, 6, 0);
  Module->FPcClockBase = Serial(2024, 6, 15, 21, 30);
  Pc->NowValue = Serial(2024, 6, 15, 21, 30, 42);
  Module->SendDateTimeBroadcast(false);
  ExpectEveryUnitAt(QDate(2024, 6, 17), 6 * 3600 + 42);
  EXPECT_DOUBLE_EQ(Module->FPcClockBase, Pc->NowValue);
}

TEST_F(SimulatedClock, NothingIsSentWhileNotConnected) {
  Module->Disconnect();
  const std::size_t before = System.Simulator().frameLog().size();
  Module->SetControllerTime(Serial(1899, 12, 30, 8, 0));
  EXPECT_EQ(System.Simulator().frameLog().size(), before);
  EXPECT_NEAR(Module->GetControllerTime(), Serial(1899, 12, 30, 8, 0), kOneSecond / 10);
}

}  // namespace
}  // namespace reefdesk::test
