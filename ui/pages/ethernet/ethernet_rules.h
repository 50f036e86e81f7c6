// The rules of the Ethernet module's page, apart from its controls: the bits
// of the module's Flags, the web password as the module keeps it, the
// dot-stuffing of mail bodies, the periodic mail's schedule and the reading
// of the module's clock for the time-server test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "clock_command.h"

namespace reefdesk::ethernet {

// Flags: bit 0 fixed addresses (DHCP off), bit 1 100 Mbit/s, bit 2 full
// duplex, bit 3 e-mail off.
inline constexpr int kDhcpOffBit = 0x01;
inline constexpr int kFastBit = 0x02;
inline constexpr int kFullDuplexBit = 0x04;
inline constexpr int kMailOffBit = 0x08;
// flags with bit set when on, cleared otherwise.
int WithBit(int flags, int bit, bool on);

// A TCP port: five digits at most, 65535 the largest.
inline constexpr int kPortDigits = 5;
inline constexpr int kLargestPort = 65535;

// The web password: at most 24 characters, each one Windows-1252 holds, so
// that the module keeps exactly what was typed.
inline constexpr int kMaxWebPasswordLength = 24;
bool IsWebPasswordText(const QString& text);
// What WEBPassword takes for a store: the Base64 of the trimmed typed
// password when protection is ticked and the password is not empty, else the
// empty text.
QByteArray StoredWebPassword(bool protectedByPassword, const QString& typed);
// The password a stored WEBPassword stands for: empty for an empty text and
// for one that is not canonical Base64.
QString ShownWebPassword(const QByteArray& stored);

// A mail body as the module keeps it: each line without trailing blanks and
// with a leading "." doubled (SMTP dot-stuffing); and back.
QStringList StuffMailLines(const QStringList& lines);
QStringList UnstuffMailLines(const QStringList& lines);

// The periodic mail's RepeatMode: 0 off; bit 15 and an hour count; else a
// weekday mask (bit 0 Monday .. bit 6 Sunday).
inline constexpr int kRepeatEveryHours = 0x8000;
inline constexpr int kWeekdayItem = 4;
// The repetition items of the periodic sheet and their hours.
inline constexpr int kRepeatItemHours[] = {1, 24, 168, 720};
struct TPeriodicView {
  bool Enabled = false;
  int Item = -1;  // -1: none of the items
  int DayMask = 0;
};
TPeriodicView PeriodicView(int repeatMode);
// The RepeatMode a store writes for a ticked sheet: the day mask for the
// weekday item (none when no day is ticked: refused), the hours of another
// item, and the stored value when no item is chosen.
std::optional<int> RepeatModeToStore(int item, int dayMask, int storedRepeatMode);
// HalfSeconds of a time of day (seconds dropped), and the hours and minutes
// it shows (an hour of 24 or more showing as 12).
int HalfSecondsOf(int hours, int minutes);
struct THoursMinutes {
  int Hours;
  int Minutes;
};
THoursMinutes HoursMinutesOfHalfSeconds(int halfSeconds);

// The time-server test: the module's clock read once, and once more after
// the wait when it says it is synchronising. Code 1 (first read), 2 (the
// second) when a read fails or is shorter than its flags announce, 3 when the
// module is still synchronising; otherwise the reading.
struct TClockTest {
  int Code = 0;
  std::optional<commands::ClockReading> Reading;
};
TClockTest RunClockTest(const std::function<std::optional<std::vector<std::uint8_t>>()>& read,
                        const std::function<void()>& wait);

}  // namespace reefdesk::ethernet
