/*
 * Turns the raw numbers polled from the controller into what a live status cell shows. Output
 * codes go through one table that gives both picture and hint, after bit 7 has been cleared. The
 * packing functions build one 32-bit value per dimmer cell from separate lists of flags, programme
 * levels and levels, and the state text functions take the same layout apart again. Nothing is
 * kept between calls, so each result depends on the arguments alone.
 */
#include "live_cells.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "NumberText.h"

namespace reefdesk::live {

namespace {

struct TOutputState {
  int code;
  int image;
  int hint;  // 0 the state line alone, -1 none
};

// Searched from the front with the first match winning, so a code may stand here once only; the
// order is otherwise free. Codes stay below 128, because bit 7 is cleared before the search.
constexpr TOutputState kOutputStates[] = {
    {0, kNoImage, 0}, {1, kIdleImage, 364}, {3, 31, 708},  {10, 31, 355}, {20, 31, 355},
    {30, 40, 117},    {40, 39, 116},        {50, 43, 115}, {60, 32, 114}, {65, 58, 855},
    {67, 60, 1082},   {70, 36, 356},        {71, 59, 661}, {81, 59, 661}, {91, 59, 661},
    {101, 59, 661},   {111, 59, 661},       {80, 35, 357}, {90, 38, 358}, {100, 45, 359},
    {103, 53, -1},    {110, 37, 360},       {114, 54, -1}, {115, 55, -1}, {116, 56, -1},
    {117, 57, -1},    {120, 33, 361},       {123, 51, -1}, {124, 59, -1}, {126, 34, 362},
    {127, 41, 363},
};

const TOutputState* FindOutputState(int code) {
  for (const TOutputState& state : kOutputStates)
    if (state.code == code) return &state;
  return nullptr;
}

// Element i of a polled list; 0 beyond it.
std::int32_t At(std::span<const std::int32_t> values, int i) {
  // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
  return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)]
                                                               : 0;
}

// Shifts and masks are done unsigned, so that a negative polled value keeps its bit pattern.
std::uint32_t Bits(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// An output's state code: bit 7 (on) cleared, every other bit kept, so that
// an unknown state (-1) matches no code.
int WithoutOnBit(std::int32_t value) { return static_cast<int>(Bits(value) & ~0x80u); }

// The mode (and the programme's level bits above the low byte) of a packed
// value, its level byte cleared.
std::uint32_t WithoutLevel(std::int32_t value) { return Bits(value) & ~0xFFu; }

constexpr std::uint32_t kManualMode = 0x6400;     // mode 100
constexpr std::uint32_t kMoonTimerMode = 0x5000;  // mode 80

// The mode is read from bits 8-15, so bits above them do not disturb the choice: 0x16432 gives
// 0x64, mode 100, text 361. Mode 80 has a text for lights but not for pumps.
int TextOfMode(std::uint32_t value, bool withMode80) {
  switch ((value >> 8) & 0xFFu) {
    case 20:
      return 661;
    case 40:
      return 786;
    case 60:
      return 987;
    case 80:
      return withMode80 ? 355 : 0;
    case 100:
      return 361;
    default:
      return 0;
  }
}

}  // namespace

int OutputStateImage(std::int32_t object) {
  if (object == kNoOutput) return -1;
  // Example: 0x94 (148) loses bit 7 and becomes 20, which gives image 31.
  const TOutputState* state = FindOutputState(WithoutOnBit(object));
  return state ? state->image : -1;
}

int OutputStateHintText(int code) {
  const TOutputState* state = FindOutputState(WithoutOnBit(code));
  return state ? state->hint : -1;
}

QString SensorValueText(double value, int decimals, QChar separator) {
  constexpr int kPrecision = 5;
  // From 100000 up, and for infinities and NaN, the value goes to the general notation. Otherwise
  // 25.456 with one decimal and a comma becomes 25,5.
  if (!std::isfinite(value) || std::fabs(value) >= std::pow(10.0, kPrecision))
    return FloatToText(value, separator);
  QString text = QString::number(value, 'f', std::clamp(decimals, 0, kPrecision));
  text.replace(QLatin1Char('.'), separator);
  return text;
}

TColor SensorKindColor(int kind) {
  switch (kind) {
    case 0:
      return clInfoBk;
    case 1:
      return clAqua;
    case 3:
      return clSilver;
    case 4:
      return clLime;
    case 5:
      return clYellow;
    case 6:
      return clRed;
    case 7:
      return clGray;
    case 8:
      return clGreen;
    default:
      return clWhite;
  }
}

std::int32_t LightChannelValue(int channel, int channelCount, std::span<const std::int32_t> flags,
                               std::span<const std::int32_t> programLevels,
                               std::span<const std::int32_t> levels, int manual) {
  // Channels count from 1, so the last existing one equals channelCount; moons count from 0 and
  // are compared with >=.
  if (channel > channelCount) return kNoOutput;
  const int i = channel - 1;
  const std::uint32_t mode =
      manual == kAutomatic ? WithoutLevel(At(programLevels, i)) : kManualMode;
  // Example: flags 1, manual byte 0 and level 50 give 0x10000 | 0x6400 | 0x32 = 0x16432. The level
  // is masked so that it cannot spill into the mode.
  return static_cast<std::int32_t>((Bits(At(flags, i)) << 16) | mode |
                                   (Bits(At(levels, i)) & 0xFFu));
}

std::int32_t MoonValue(int moon, int moonCount, std::span<const std::int32_t> flags,
                       std::span<const std::int32_t> programLevels,
                       std::span<const std::int32_t> levels, int manual, int timer) {
  if (moon >= moonCount) return kNoOutput;
  std::uint32_t mode = kManualMode;
  // The moon's own manual byte is decided first; the timer counts only while that byte says
  // automatic.
  if (manual == kAutomatic)
    mode = timer == kAutomatic ? WithoutLevel(At(programLevels, moon)) : kMoonTimerMode;
  return static_cast<std::int32_t>((Bits(At(flags, moon)) << 16) | mode |
                                   (Bits(At(levels, moon)) & 0xFFu));
}

std::int32_t DimmerPumpValue(int pump, std::span<const std::int32_t> states,
                             std::span<const std::int32_t> programLevels,
                             std::span<const std::int32_t> levels, bool programmeMode) {
  const int i = pump - 1;
  // The state bits shifted first, then the mode added.
  const std::uint32_t mode = programmeMode ? WithoutLevel(At(programLevels, i)) : kManualMode;
  // Adding differs from the OR used for lights when the mode carries bits from 16 up that are also
  // set in the state: the sum then carries into the next bit.
  return static_cast<std::int32_t>(((Bits(At(states, i)) << 16) + mode) |
                                   (Bits(At(levels, i)) & 0xFFu));
}

int LightStateText(std::uint32_t value) {
  // Without any bit from 16 up there is no state to explain. The tests below run in order of
  // precedence, so bit 18 hides bit 19, and both hide the mode.
  if (value <= 0xFFFFu) return 958;
  if (value & 0x40000u) return 1038;
  if (value & 0x80000u) return 1001;
  if (value & (0x10000u | 0x100000u)) return TextOfMode(value, true);
  return 925;
}

int DimmerPumpStateText(std::uint32_t value) {
  // Bit 16 must be set before the others count; bit 17 then wins over the mode text that bit 18
  // asks for.
  if (!(value & 0x10000u)) return 958;
  if (value & 0x20000u) return 986;
  if (value & 0x40000u) return TextOfMode(value, false);
  return 925;
}

}  // namespace reefdesk::live
