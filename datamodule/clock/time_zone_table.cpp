#include "time_zone_table.h"

#include <QDateTime>

namespace reefdesk {

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerQuarterHour = 15;
constexpr std::int64_t kSecondsPerDay = 86400;
const QDate kNtpEpoch(1900, 1, 1);

std::int8_t QuarterHoursBehindUtc(int offsetFromUtcSeconds) {
  const int minutesBehindUtc = -offsetFromUtcSeconds / kSecondsPerMinute;
  return static_cast<std::int8_t>(minutesBehindUtc / kMinutesPerQuarterHour);
}

// Past 2036-02-07 the count wraps, as the NTP scale's next era does.
std::uint32_t NtpSecondsOfMidnight(QDate date) {
  return static_cast<std::uint32_t>(kNtpEpoch.daysTo(date) * kSecondsPerDay);
}

}  // namespace

std::vector<TTimeZoneEntry> BuildTimeZoneTable(const QTimeZone& zone, QDate controllerDate,
                                               int entryCount) {
  std::vector<TTimeZoneEntry> entries;
  if (!zone.isValid() || !controllerDate.isValid() || entryCount <= 0) return entries;
  // A day before the controller's date in UTC is before its start in any zone.
  QDateTime after(controllerDate.addDays(-1), QTime(0, 0), Qt::UTC);
  while (static_cast<int>(entries.size()) < entryCount) {
    const QTimeZone::OffsetData change = zone.nextTransition(after);
    if (!change.atUtc.isValid() || change.atUtc <= after) break;
    after = change.atUtc;
    const int offsetBefore = zone.offsetFromUtc(change.atUtc.addMSecs(-1));
    const int offsetAfter = change.offsetFromUtc;
    if (offsetAfter == offsetBefore) continue;  // a change of name or kind only
    const QDate dayOfChange = change.atUtc.addSecs(offsetBefore).addMSecs(-1).date();
    if (dayOfChange < controllerDate) continue;
    const bool forward = offsetAfter > offsetBefore;
    if (dayOfChange == controllerDate && forward) continue;
    entries.push_back({QuarterHoursBehindUtc(offsetBefore), NtpSecondsOfMidnight(dayOfChange)});
  }
  return entries;
}

}  // namespace reefdesk
