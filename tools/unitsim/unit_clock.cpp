/*
 * Keeps a unit's clock as an offset in seconds added to this machine's clock, so it runs on
 * without any tick. A write turns a day number and the second of the day into that offset and
 * clears the lost state. A read splits the current sum back into those parts. A clock script, when
 * present, takes precedence over the lost state and chooses the fields that a read returns.
 */
#include "unit_clock.h"

#include <ctime>

namespace unitsim {

namespace {

constexpr std::int64_t kUnixTimeOf2000 = 946684800;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::uint8_t kHasSeconds = 0x01;
constexpr std::uint8_t kHasWeekday = 0x02;
constexpr std::uint8_t kHasDay = 0x04;
constexpr std::uint8_t kClockLost = 0x08;
constexpr std::size_t kClockWriteLength = 7;

std::int64_t systemSecondsSince2000() {
  return static_cast<std::int64_t>(std::time(nullptr)) - kUnixTimeOf2000;
}

}  // namespace

std::int64_t clockSecondsSince2000(const Unit& unit) {
  return systemSecondsSince2000() + unit.clockOffsetSeconds;
}

void setClockSecondsSince2000(Unit& unit, std::int64_t seconds) {
  // Setting 1000 while the system stands at 400 stores 600; ten seconds later a read gives 410 +
  // 600 = 1010.
  unit.clockOffsetSeconds = seconds - systemSecondsSince2000();
}

void startClockAtLocalTime(Unit& unit) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Seconds east of UTC, 3600 at UTC+1, taken once: a later change to summer time does not move
  // the unit's clock.
  unit.clockOffsetSeconds = local.tm_gmtoff;
}

Reply answerClock(Unit& unit, std::span<const std::uint8_t> data, bool mayRead) {
  if (data.size() == kClockWriteLength) {
    const std::int64_t seconds = data[1] | data[2] << 8 | data[3] << 16;
    const std::int64_t day = little16(&data[5]);
    if (seconds >= kSecondsPerDay) return negative();
    setClockSecondsSince2000(unit, day * kSecondsPerDay + seconds);
    unit.clockLost = false;
    return done();
  }
  // Writes were handled above, so a unit that may not be read can still be set.
  if (!mayRead || data.size() != 1 || data[0] != 0) return rejected();
  ClockScript script;
  if (unit.clockScript) {
    if (unit.clockScript->synchronisingReads > 0) {
      --unit.clockScript->synchronisingReads;
      return done({kClockLost});
    }
    script = *unit.clockScript;
  } else if (unit.clockLost) {
    return done({kClockLost});
  }
  const std::int64_t now = clockSecondsSince2000(unit);
  const std::int64_t day = now / kSecondsPerDay;
  const std::int64_t seconds = now % kSecondsPerDay;
  // 2000-01-01 was a Saturday; Monday counts 0.
  const auto weekday = static_cast<std::uint8_t>((day + 5) % 7);
  Bytes reply{script.flags};
  // The flags byte goes first and tells the reader which fields follow, so these three blocks must
  // keep their order.
  if (script.flags & kHasSeconds)
    reply.insert(reply.end(),
                 {static_cast<std::uint8_t>(seconds), static_cast<std::uint8_t>(seconds >> 8),
                  static_cast<std::uint8_t>(seconds >> 16)});
  if (script.flags & kHasWeekday) reply.push_back(weekday);
  if (script.flags & kHasDay)
    reply.insert(reply.end(),
                 {static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(day >> 8)});
  if (script.shortReply) reply.pop_back();
  return done(std::move(reply));
}

}  // namespace unitsim
