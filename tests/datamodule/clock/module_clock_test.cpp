// The data module's controller clock: without a bus it follows the PC clock;
// over the real bus library its broadcast sets the clock of every simulated
// unit.
#include <gtest/gtest.h>

#include <sstream>

#include "broadcast_heard.h"
#include "clock_test_support.h"
#include "fake_pc_clock.h"
#include "simulated_module_fixture.h"
#include "time_zone_table.h"
#include "windows_rule_table.h"

namespace reefdesk::test {
namespace {

using testing::DayNumbers;
using testing::NtpOf;
using testing::Serial;
using testing::TFakePcClock;

// Checks the controller clock the data module keeps, by swapping in a PC clock whose moment and
// zone the test sets. The module holds a pair of bases, one for the controller and one for the PC;
// the date and time it shows are the controller base plus what the PC clock has moved since its
// own base. The bus tests set both bases, move the PC clock, let the module broadcast, and then
// read the simulated units' clocks and the frame log. The time-zone tests compare the bytes held
// by the simulated Ethernet module with a table built directly from the same zone and date.
constexpr double kOneSecond = 1.0 / 86400;
constexpr std::int64_t kSecondsPerDay = 86400;

class ModuleClock : public DataModuleTest {};

TEST_F(ModuleClock, WithoutAResyncTheControllerClockIsThePcClock) {
  THydroDataModule& module = Make();
  auto clock = std::make_unique<TFakePcClock>(Serial(2024, 6, 15, 22, 30));
  // The reference is taken before the move, since the pointer is empty after it; the module then
  // owns the clock, and the test moves time through this reference.
  TFakePcClock& pc = *clock;
  module.SetPcClock(std::move(clock));
  EXPECT_DOUBLE_EQ(module.GetControllerDate(), Serial(2024, 6, 15));
  // A bare time of day is a date-time on 1899-12-30, day zero of the count, so the result is a
  // fraction below one and needs a tolerance.
  EXPECT_NEAR(module.GetControllerTime(), Serial(1899, 12, 30, 22, 30), kOneSecond / 10);
  pc.NowValue = Serial(2024, 6, 16, 0, 15);
  EXPECT_DOUBLE_EQ(module.GetControllerDate(), Serial(2024, 6, 16));
  EXPECT_NEAR(module.GetControllerTime(), Serial(1899, 12, 30, 0, 15), kOneSecond / 10);
}

TEST_F(ModuleClock, TimeStampsAndRuleDatesUseTheDictionarysDayNumbers) {
  THydroDataModule& module = Make();
  // 90000 seconds are 86400 + 3600, one day and one hour after the start of 2000, hence 2 January
  // at 01:00.
  EXPECT_NEAR(module.DeviceTimeToDateTime(90000, 0), Serial(2000, 1, 2, 1, 0, 0), kOneSecond / 10);
  // A negative stamp yields midnight of the day passed as second argument; the 5 is not
  // subtracted.
  EXPECT_DOUBLE_EQ(module.DeviceTimeToDateTime(-5, DayNumbers::Of(QDate(2024, 6, 16))),
                   Serial(2024, 6, 16));
  // Occurrence 5 means the last one: October 2024 has only four Sundays, and the answer is the
  // fourth, the 27th.
  EXPECT_DOUBLE_EQ(module.GetTimeZoneTransitionDate(2024, 10, 5, 0), Serial(2024, 10, 27));
}

class SimulatedClock : public SimulatedModuleTest {
 protected:
  SimulatedClock() : SimulatedModuleTest("small-system.json", TJoin::AsMaster) {}

  void SetUp() override {
    SimulatedModuleTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the lines below would go on with a system that never came up.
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
    // The clocks are read only after the broadcast has been heard, because no unit answers it and
    // the send alone proves nothing.
    ASSERT_TRUE(BroadcastHeard(System.Simulator()));
    const std::int64_t expected = DayNumbers::Of(date) * kSecondsPerDay + secondsOfDay;
    for (const auto& unit : System.Fixture().units) {
      const auto clock = System.Simulator().unitClock(unit->address());
      ASSERT_TRUE(clock);
      EXPECT_FALSE(clock->lost) << unit->identity.name;
      // The window is one-sided: a unit's clock may have run on by up to five seconds, but may not
      // lag behind the time that was set.
      EXPECT_GE(clock->secondsSince2000, expected) << unit->identity.name;
      EXPECT_LE(clock->secondsSince2000 - expected, 5) << unit->identity.name;
    }
  }

  TFakePcClock* Pc = nullptr;
};

TEST_F(SimulatedClock, SettingTheTimeAfterAnHourWithoutResyncKeepsTheDateShownNow) {
  for (const auto& unit : System.Fixture().units) {
    // Each unit starts at zero and marked lost, so a correct clock later can only come from the
    // broadcast.
    ASSERT_TRUE(System.Simulator().setUnitClock(unit->address(), {0, true}));
  }
  // Resynced at 21:30 with the controller two hours ahead; an hour on, it
  // shows 00:30 of the next day.
  Module->FControllerClockBase = Serial(2024, 6, 15, 23, 30);
  Module->FPcClockBase = Serial(2024, 6, 15, 21, 30);
  Pc->NowValue = Serial(2024, 6, 15, 22, 30);

  // Only the time of day counts in this argument. The date has to come from the clock as shown,
  // 23:30 plus one hour, which is the 16th; the PC's date or the stored base would both give the
  // 15th.
  Module->SetControllerTime(Serial(1899, 12, 30, 8, 15, 30));

  // 16 June 2024 is day 8933 since 2000, and 08:15:30 is second 29730 of that day.
  ExpectEveryUnitAt(QDate(2024, 6, 16), 8 * 3600 + 15 * 60 + 30);
  EXPECT_DOUBLE_EQ(Module->GetControllerDate(), Serial(2024, 6, 16));
  EXPECT_NEAR(Module->GetControllerTime(), Serial(1899, 12, 30, 8, 15, 30), kOneSecond / 10);
  // One broadcast, forced, and no unit answered it.
  int broadcasts = 0;
  for (const auto& entry : System.Simulator().frameLog()) {
    // Finding the prefix at position 0 is a starts-with test; 254 is the address the broadcast
    // goes to.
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
  // The PC has moved 42 seconds past its base, so 06:00 becomes 06:00:42, on the controller's 17th
  // and not on the PC's 15th.
  ExpectEveryUnitAt(QDate(2024, 6, 17), 6 * 3600 + 42);
  // The broadcast moves the PC base up to the present moment, so later readings count from there.
  EXPECT_DOUBLE_EQ(Module->FPcClockBase, Pc->NowValue);
}

TEST_F(SimulatedClock, NothingIsSentWhileNotConnected) {
  Module->Disconnect();
  // The count is taken after the disconnect, whose own frames would otherwise be mistaken for a
  // broadcast.
  const std::size_t before = System.Simulator().frameLog().size();
  Module->SetControllerTime(Serial(1899, 12, 30, 8, 0));
  EXPECT_EQ(System.Simulator().frameLog().size(), before);
  // The module's own clock takes the new time even though no unit hears of it.
  EXPECT_NEAR(Module->GetControllerTime(), Serial(1899, 12, 30, 8, 0), kOneSecond / 10);
}

// The full system with the controller's tables and the Ethernet module read,
// as after a connect.
class SimulatedTimeZoneTable : public SimulatedModuleTest {
 protected:
  static constexpr std::uint8_t kEthernetModule = 18;
  static constexpr std::uint16_t kTableCode = 14;
  // One byte of offset and four of starting time.
  static constexpr std::size_t kEntrySize = 5;

  SimulatedTimeZoneTable() : SimulatedModuleTest("full-system.json", TJoin::AsGuest) {}

  void SetUp() override {
    SimulatedModuleTest::SetUp();
    if (HasFatalFailure()) return;
    for (TMsDevice* device : {Module->Master, Module->ModuloEthernet}) {
      ASSERT_TRUE(device->Connect()) << device->Name();
      ASSERT_TRUE(device->InitData()) << device->Name();
    }
    Module->Master->SetSelectedDevice(0);
    ASSERT_TRUE(Module->HasEthernetModule());
  }

  // With both bases at the same moment the controller clock equals the PC clock, so the date the
  // table starts from is the one given here.
  void UsePc(TDateTime now, const char* zone) {
    Module->SetPcClock(std::make_unique<TFakePcClock>(now, QTimeZone(zone)));
    Module->FControllerClockBase = now;
    Module->FPcClockBase = now;
  }

  // The table as the module holds it: (offset, starting time) per entry.
  std::vector<TTimeZoneEntry> ModuleTable() {
    const auto bytes = System.Simulator().itemValue(kEthernetModule, kTableCode).value();
    std::vector<TTimeZoneEntry> entries;
    // The bound drops an incomplete entry at the end instead of reading past the bytes.
    for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
      // The offset is signed, so 0xF8 reads as -8. The starting time comes low byte first, and its
      // top byte is widened before the shift because these times exceed 31 bits and would overflow
      // an int.
      entries.push_back(
          {static_cast<std::int8_t>(bytes[at]),
           static_cast<std::uint32_t>(bytes[at + 1] | bytes[at + 2] << 8 | bytes[at + 3] << 16 |
                                      static_cast<std::uint32_t>(bytes[at + 4]) << 24)});
    }
    return entries;
  }

  int TableWrites() {
    int writes = 0;
    const std::string to = "pc> " + std::to_string(kEthernetModule) + " ";
    for (const auto& entry : System.Simulator().frameLog()) {
      // The cut is made before the prefix is checked, so it is limited to the entry's length;
      // substr throws on a start past the end.
      std::istringstream words(entry.text.substr(std::min(entry.text.size(), to.size())));
      std::string length, type, item;
      words >> length >> type >> item;
      // The address in the prefix is decimal, but the words after it are hexadecimal: item 0E is
      // table code 14.
      if (entry.text.rfind(to, 0) == 0 && (type == "18" || type == "1A") && item == "0E") ++writes;
    }
    return writes;
  }
};

TEST_F(SimulatedTimeZoneTable, TheTableIsWrittenOnceADay) {
  UsePc(Serial(2024, 6, 15, 12, 0), "Europe/Rome");
  const std::vector<TTimeZoneEntry> before = ModuleTable();
  ASSERT_EQ(before.size(), 8u);

  Module->WriteTimeZoneTable();
  const std::vector<TTimeZoneEntry> written = ModuleTable();
  EXPECT_EQ(written, BuildTimeZoneTable(QTimeZone("Europe/Rome"), QDate(2024, 6, 15), 8));
  // An entry pairs the day of a change with the offset in force until then, in quarters of an hour
  // west of UTC: Rome's summer is -120 minutes, so -8, and it ends on 27 October 2024.
  EXPECT_EQ(written[0], (TTimeZoneEntry{-8, 3938976000u}));
  EXPECT_EQ(written[1], (TTimeZoneEntry{-4, 3952281600u}));
  const int writes = TableWrites();
  EXPECT_GT(writes, 0);

  // Again on the same day: the table is current and nothing is sent.
  Module->WriteTimeZoneTable();
  EXPECT_EQ(TableWrites(), writes);
  EXPECT_EQ(ModuleTable(), written);
}

TEST_F(SimulatedTimeZoneTable, AZoneWithoutChangesAheadLeavesTheTable) {
  UsePc(Serial(2024, 6, 15, 12, 0), "Asia/Kolkata");
  const std::vector<TTimeZoneEntry> before = ModuleTable();
  Module->WriteTimeZoneTable();
  EXPECT_EQ(ModuleTable(), before);
  // Unchanged bytes alone would also result from writing the same table again, so the log is
  // checked too.
  EXPECT_EQ(TableWrites(), 0);
}

TEST_F(SimulatedTimeZoneTable, SettingTheDateKeepsTheTimeShownNow) {
  // A zone without changes ahead, so that nothing follows the broadcast.
  UsePc(Serial(2024, 6, 15, 12, 0), "Asia/Kolkata");
  ASSERT_TRUE(System.Simulator().setUnitClock(238, {0, true}));
  // The 03:00 in the argument is dropped; the clock keeps the noon it was showing.
  Module->SetControllerDate(Serial(2024, 11, 20, 3, 0));
  EXPECT_DOUBLE_EQ(Module->GetControllerDate(), Serial(2024, 11, 20));
  EXPECT_NEAR(Module->GetControllerTime(), Serial(1899, 12, 30, 12, 0), kOneSecond / 10);
  ASSERT_TRUE(BroadcastHeard(System.Simulator()));
  const auto clock = System.Simulator().unitClock(238);
  ASSERT_TRUE(clock);
  EXPECT_FALSE(clock->lost);
  const std::int64_t expected = DayNumbers::Of(QDate(2024, 11, 20)) * kSecondsPerDay + 12 * 3600;
  EXPECT_LE(std::abs(clock->secondsSince2000 - expected), 5);
}

TEST_F(SimulatedTimeZoneTable, SettingTheDateRewritesTheTableFromThatDate) {
  UsePc(Serial(2024, 6, 15, 12, 0), "Australia/Sydney");
  Module->SetControllerDate(Serial(2024, 11, 20));
  // In Sydney's summer the first entry ends daylight saving in April.
  const std::vector<TTimeZoneEntry> table = ModuleTable();
  ASSERT_FALSE(table.empty());
  // Sydney's summer is eleven hours ahead, 660 minutes or -44 quarters. A table still built from
  // June would begin with -40 and the October change.
  EXPECT_EQ(table[0], (TTimeZoneEntry{-44, NtpOf(Serial(2025, 4, 6))}));
  EXPECT_EQ(table, BuildTimeZoneTable(QTimeZone("Australia/Sydney"), QDate(2024, 11, 20), 8));
}

}  // namespace
}  // namespace reefdesk::test
