/*
 * Converts between what the Ethernet sheets show and what the module stores, without touching
 * controls or module itself. Most functions come in pairs, one for storing and one for showing, so
 * a change to one side needs its counterpart changed too. The clock test reaches the module only
 * through the callbacks it is given.
 */
#include "ethernet_rules.h"

#include "base64_text.h"
#include "platform/ansitext/ansi_text.h"

namespace reefdesk::ethernet {

namespace {

const QChar kDot = QLatin1Char('.');
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr int kHoursPerDay = 24;
constexpr int kHourShownPastMidnight = 12;

QString WithoutTrailingBlanks(QString line) {
  while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
  return line;
}

}  // namespace

int WithBit(int flags, int bit, bool on) { return on ? (flags | bit) : (flags & ~bit); }

bool IsWebPasswordText(const QString& text) {
  // A character outside Windows-1252 does not survive the round trip, so the comparison fails.
  return text.size() <= kMaxWebPasswordLength && AnsiToText(TextToAnsi(text)) == text;
}

QByteArray StoredWebPassword(bool protectedByPassword, const QString& typed) {
  const QString password = typed.trimmed();
  // Blanks alone count as no password, even with protection ticked.
  if (!protectedByPassword || password.isEmpty()) return {};
  const std::string bytes = TextToAnsi(password);
  return memories::EncodeBase64(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString ShownWebPassword(const QByteArray& stored) {
  const std::optional<QByteArray> bytes = memories::DecodeBase64(stored.trimmed());
  if (!bytes) return {};
  return AnsiToText(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
}

QStringList StuffMailLines(const QStringList& lines) {
  QStringList stuffed;
  for (const QString& line : lines) {
    const QString trimmed = WithoutTrailingBlanks(line);
    // A lone "." would end the message in SMTP, so it becomes "..".
    stuffed.append(trimmed.startsWith(kDot) ? kDot + trimmed : trimmed);
  }
  return stuffed;
}

QStringList UnstuffMailLines(const QStringList& lines) {
  QStringList unstuffed;
  for (const QString& line : lines) unstuffed.append(line.startsWith(kDot) ? line.mid(1) : line);
  return unstuffed;
}

TPeriodicView PeriodicView(int repeatMode) {
  TPeriodicView view;
  if (repeatMode == 0) {
    // Off still preselects the 24-hour item.
    view.Item = 1;
    return view;
  }
  view.Enabled = true;
  // Tested before the weekdays, as hour counts share their bits: 0x80A8 is 168 hours, item 2. An
  // unlisted count leaves Item at -1.
  if (repeatMode & kRepeatEveryHours) {
    const int hours = repeatMode & ~kRepeatEveryHours;
    for (int item = 0; item < static_cast<int>(std::size(kRepeatItemHours)); ++item)
      if (kRepeatItemHours[item] == hours) view.Item = item;
    return view;
  }
  view.Item = kWeekdayItem;
  view.DayMask = repeatMode & 0x7F;
  return view;
}

std::optional<int> RepeatModeToStore(int item, int dayMask, int storedRepeatMode) {
  if (item == kWeekdayItem) {
    // A mask of 0 would be stored as "off", hence the refusal.
    if (dayMask == 0) return std::nullopt;
    return dayMask;
  }
  // Keeps an unlisted hour count intact through a store.
  if (item < 0 || item >= static_cast<int>(std::size(kRepeatItemHours))) return storedRepeatMode;
  return kRepeatEveryHours | kRepeatItemHours[item];
}

int HalfSecondsOf(int hours, int minutes) {
  // 23:59 gives 86340 / 2 = 43170; whole minutes always halve exactly.
  return (hours * kSecondsPerHour + minutes * kSecondsPerMinute) / 2;
}

THoursMinutes HoursMinutesOfHalfSeconds(int halfSeconds) {
  const int seconds = halfSeconds * 2;
  int hours = seconds / kSecondsPerHour;
  // 43200 half-seconds make hour 24, shown as 12:00.
  if (hours >= kHoursPerDay) hours = kHourShownPastMidnight;
  return {hours, seconds % kSecondsPerHour / kSecondsPerMinute};
}

TClockTest RunClockTest(const std::function<std::optional<std::vector<std::uint8_t>>()>& read,
                        const std::function<void()>& wait) {
  const auto readOnce = [&read]() -> std::optional<commands::ClockReading> {
    const std::optional<std::vector<std::uint8_t>> reply = read();
    if (!reply) return std::nullopt;
    return commands::parseClock(*reply);
  };
  std::optional<commands::ClockReading> reading = readOnce();
  if (!reading) return {1, {}};
  // Only a lost clock earns the wait and a second read; a failed first read returns at once.
  if (reading->ClockLost) {
    wait();
    reading = readOnce();
    if (!reading) return {2, {}};
    if (reading->ClockLost) return {3, {}};
  }
  return {0, reading};
}

}  // namespace reefdesk::ethernet
