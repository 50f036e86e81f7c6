// The time-zone table from tzdata zones, each named here, never the machine's.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <vector>

#include "time_zone_table.h"
#include "windows_rule_table.h"

namespace reefdesk {
namespace {

using testing::kCentralEurope;
using testing::kUsEastern;
using testing::NtpOf;
using testing::RuleTable;
using testing::Serial;

constexpr int kEntries = 8;

QTimeZone Zone(const char* id) {
  QTimeZone zone(id);
  EXPECT_TRUE(zone.isValid()) << id << " is missing from tzdata";
  return zone;
}

std::uint32_t Ntp(int year, int month, int day) { return NtpOf(Serial(year, month, day)); }

struct ZoneCase {
  const char* zone;
  QDate controllerDate;
  std::vector<TTimeZoneEntry> leading;  // the first entries of the table
};

TEST(TimeZoneTable, EntriesFollowTheZonesChangesInOrder) {
  const ZoneCase cases[] = {
      {"Europe/Rome",
       QDate(2024, 6, 15),
       {{-8, 3938976000u}, {-4, 3952281600u}, {-8, Ntp(2025, 10, 26)}}},
      // The change forward on the controller's day has passed; the one back is still ahead.
      {"Europe/Rome", QDate(2024, 3, 31), {{-8, Ntp(2024, 10, 27)}, {-4, Ntp(2025, 3, 30)}}},
      {"Europe/Rome", QDate(2024, 10, 27), {{-8, Ntp(2024, 10, 27)}, {-4, Ntp(2025, 3, 30)}}},
      {"Europe/Rome", QDate(2024, 10, 28), {{-4, Ntp(2025, 3, 30)}, {-8, Ntp(2025, 10, 26)}}},
      {"Europe/Rome", QDate(2024, 1, 1), {{-4, Ntp(2024, 3, 31)}, {-8, Ntp(2024, 10, 27)}}},
      // Southern hemisphere: daylight saving runs across the new year.
      {"Australia/Sydney",
       QDate(2024, 6, 15),
       {{-40, 3937161600u}, {-44, 3952886400u}, {-40, Ntp(2025, 10, 5)}}},
      {"Australia/Sydney", QDate(2024, 1, 15), {{-44, Ntp(2024, 4, 7)}, {-40, Ntp(2024, 10, 6)}}},
      // tzdata counts Dublin's winter as its daylight time; only the offsets matter.
      {"Europe/Dublin", QDate(2024, 10, 27), {{-4, Ntp(2024, 10, 27)}, {0, Ntp(2025, 3, 30)}}},
      {"Europe/Dublin", QDate(2024, 12, 1), {{0, Ntp(2025, 3, 30)}, {-4, Ntp(2025, 10, 26)}}},
      // Half an hour of daylight saving, and an offset in quarters of an hour.
      {"Australia/Lord_Howe",
       QDate(2024, 6, 15),
       {{-42, Ntp(2024, 10, 6)}, {-44, Ntp(2025, 4, 6)}}},
      {"Pacific/Chatham", QDate(2024, 6, 15), {{-51, Ntp(2024, 9, 29)}, {-55, Ntp(2025, 4, 6)}}},
      {"America/St_Johns", QDate(2024, 6, 15), {{10, Ntp(2024, 11, 3)}, {14, Ntp(2025, 3, 9)}}},
  };
  for (const auto& c : cases) {
    const auto table = BuildTimeZoneTable(Zone(c.zone), c.controllerDate, kEntries);
    ASSERT_EQ(table.size(), kEntries)
        << c.zone << " " << c.controllerDate.toString(Qt::ISODate).toStdString();
    for (std::size_t i = 0; i < c.leading.size(); ++i) {
      EXPECT_EQ(table[i], c.leading[i])
          << c.zone << " " << c.controllerDate.toString(Qt::ISODate).toStdString() << " entry " << i
          << ": (" << int{table[i].Offset} << ", " << table[i].StartingTime << ")";
    }
  }
}

TEST(TimeZoneTable, ZonesWithoutChangesAheadWriteNothing) {
  // Asia/Kolkata reports daylight time in its history, but has no change ahead.
  for (const char* id : {"Asia/Kolkata", "UTC", "Asia/Tokyo", "America/Phoenix"}) {
    EXPECT_TRUE(BuildTimeZoneTable(Zone(id), QDate(2024, 6, 15), kEntries).empty()) << id;
  }
  EXPECT_TRUE(BuildTimeZoneTable(Zone("Europe/Rome"), QDate(2024, 6, 15), 0).empty());
}

TEST(TimeZoneTable, NorthernZonesMatchTheirYearlyRuleOnEveryDay) {
  struct RuleCase {
    const char* zone;
    const testing::WindowsRule& rule;
  };
  for (const RuleCase& c :
       {RuleCase{"Europe/Rome", kCentralEurope}, RuleCase{"America/New_York", kUsEastern}}) {
    const QTimeZone zone = Zone(c.zone);
    for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1)) {
      EXPECT_EQ(BuildTimeZoneTable(zone, day, kEntries), RuleTable(c.rule, day, kEntries))
          << c.zone << " on " << day.toString(Qt::ISODate).toStdString();
    }
  }
}

TEST(TimeZoneTable, StartingTimesWrapPastTheNtpEra) {
  // Qt's reader of tzdata lists changes up to 2037 only, so this table is short.
  const auto table = BuildTimeZoneTable(Zone("Europe/Rome"), QDate(2035, 6, 15), kEntries);
  ASSERT_GE(table.size(), 2u);
  EXPECT_EQ(table[0].StartingTime, Ntp(2035, 10, 28));
  // 2036-03-30 lies past 2036-02-07 06:28:16 UTC, where 32 bits run out.
  EXPECT_EQ(table[1].StartingTime,
            static_cast<std::uint32_t>(QDate(1900, 1, 1).daysTo(QDate(2036, 3, 30)) * 86400));
  EXPECT_LT(table[1].StartingTime, table[0].StartingTime);
}

}  // namespace
}  // namespace reefdesk
