// A yearly time-zone rule in the form the PC's own time-zone service gives it
// (a bias and two dates named by month, occurrence and weekday), and the table
// the controller system's original program built from it. The tests hold the
// table built from tzdata against it for zones whose rule this form can say.
#pragma once

#include <QDate>
#include <cmath>
#include <cstdint>
#include <vector>

#include "clock_test_support.h"
#include "time_zone_table.h"
#include "transition_date.h"

namespace reefdesk::testing {

struct RuleDate {
  std::uint16_t Month, Occurrence, Weekday;
};

struct WindowsRule {
  int Bias;  // UTC minus standard time, minutes
  int StandardBias;
  int DaylightBias;
  RuleDate StandardDate;  // the change back to standard time
  RuleDate DaylightDate;  // the change to daylight saving time
};

inline const WindowsRule kCentralEurope{-60, 0, -60, {10, 5, 0}, {3, 5, 0}};
inline const WindowsRule kUsEastern{300, 0, -60, {11, 1, 0}, {3, 2, 0}};

inline std::uint32_t NtpOf(TDateTime day) {
  return static_cast<std::uint32_t>(std::llround((day - 25569) * 86400 + 2208988800.0));
}

// The table as the original program builds it: two changes a year, from the
// rule's dates in the controller's year.
inline std::vector<TTimeZoneEntry> RuleTable(const WindowsRule& rule, QDate today, int count) {
  const auto standardOffset = static_cast<std::int8_t>((rule.Bias + rule.StandardBias) / 15);
  const auto daylightOffset = static_cast<std::int8_t>((rule.Bias + rule.DaylightBias) / 15);
  int year = today.year();
  TDateTime standardStart = 0;
  TDateTime daylightStart = 0;
  const auto datesOf = [&](int y) {
    const auto at = [y](const RuleDate& d) {
      return GetTimeZoneTransitionDate(static_cast<std::uint16_t>(y), d.Month, d.Occurrence,
                                       d.Weekday);
    };
    standardStart = at(rule.StandardDate);
    daylightStart = at(rule.DaylightDate);
  };
  datesOf(year);
  const TDateTime day = Serial(today.year(), today.month(), today.day());
  bool inDaylight = false;
  if (day > standardStart) {
    datesOf(++year);
  } else {
    inDaylight = day >= daylightStart;
  }
  std::vector<TTimeZoneEntry> entries;
  for (int i = 0; i < count; ++i) {
    if (inDaylight) {
      entries.push_back({daylightOffset, NtpOf(standardStart)});
      datesOf(++year);
      inDaylight = false;
    } else {
      entries.push_back({standardOffset, NtpOf(daylightStart)});
      inDaylight = true;
    }
  }
  return entries;
}

}  // namespace reefdesk::testing
