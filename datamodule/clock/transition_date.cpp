#include "transition_date.h"

#include <QDate>
#include <optional>

namespace reefdesk {

namespace {

constexpr int kDaysPerWeek = 7;

// The occurrence-th day of the month that falls on the weekday (1 Monday to
// 7 Sunday), if the month has it.
std::optional<QDate> NthWeekdayOfMonth(int year, int month, int occurrence, int weekday) {
  const QDate first(year, month, 1);
  if (!first.isValid() || occurrence < 1) return std::nullopt;
  const int toWeekday = (weekday - first.dayOfWeek() + kDaysPerWeek) % kDaysPerWeek;
  const QDate day = first.addDays(toWeekday + (occurrence - 1) * kDaysPerWeek);
  if (day.month() != month) return std::nullopt;
  return day;
}

}  // namespace

TDateTime GetTimeZoneTransitionDate(std::uint16_t year, std::uint16_t month,
                                    std::uint16_t occurrence, std::uint16_t weekday) {
  if (weekday >= kDaysPerWeek) return 0;
  const int isoWeekday = weekday == 0 ? kDaysPerWeek : weekday;
  std::optional<QDate> day = NthWeekdayOfMonth(year, month, occurrence, isoWeekday);
  if (!day && occurrence > 1) day = NthWeekdayOfMonth(year, month, occurrence - 1, isoWeekday);
  if (!day) return 0;
  return ToDateTimeSerial(day->startOfDay(Qt::UTC));
}

}  // namespace reefdesk
