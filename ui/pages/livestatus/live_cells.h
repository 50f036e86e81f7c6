// What the cells and boxes of the live status page show, worked out from the
// polled values alone: the picture and hint of an output state, the colour of
// a sensor kind's value box, and the packed values of the dimmer grids
// (level in bits 0-7, mode in bits 8-15, state bits from bit 16).
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "design_colors.h"

namespace reefdesk::live {

// The cell value of an output that does not exist, and the image index that
// stands for no picture.
inline constexpr std::int32_t kNoOutput = -1;
inline constexpr int kNoImage = 1000;
// The state bits mark a channel absent or its module silent from here up.
inline constexpr std::uint32_t kAbsentChannel = 0xFFFF0000u;
// A manual byte of 255 means the programme sets the level.
inline constexpr int kAutomatic = 255;
// The picture of a cell without a state (dimmers) or with code 1 (outputs).
inline constexpr int kIdleImage = 42;

// The picture of an output state code (bit 7 = on): kNoImage for code 0
// (nothing drawn), -1 for a code without a picture (a grey cell).
int OutputStateImage(std::int32_t object);
// The text number that explains an output state code (bit 7 ignored):
// 0 when the state line alone says it, -1 when the code has no hint.
int OutputStateHintText(int code);

// A sensor's value in fixed notation with decimals (0 to 5) after the
// separator; a value with more than five digits before it in the general
// notation instead.
QString SensorValueText(double value, int decimals, QChar separator);

// The background of a sensor kind's value box.
TColor SensorKindColor(int kind);

// A light channel's cell, channel 1 to 6; manual is the module's manual byte
// for the channel.
std::int32_t LightChannelValue(int channel, int channelCount, std::span<const std::int32_t> flags,
                               std::span<const std::int32_t> programLevels,
                               std::span<const std::int32_t> levels, int manual);
// A moon's cell, moon 0 up; manual is the moon's manual byte, timer the first
// field of its manual timer.
std::int32_t MoonValue(int moon, int moonCount, std::span<const std::int32_t> flags,
                       std::span<const std::int32_t> programLevels,
                       std::span<const std::int32_t> levels, int manual, int timer);
// A dimmable pump's cell, pump 1 up. programmeMode: the controller is newer
// than 7.0 and the pump's manual byte says automatic.
std::int32_t DimmerPumpValue(int pump, std::span<const std::int32_t> states,
                             std::span<const std::int32_t> programLevels,
                             std::span<const std::int32_t> levels, bool programmeMode);

// The state text number of a light cell's hint; 0 when none.
int LightStateText(std::uint32_t value);
// The state text number of a dimmable-pump cell's hint; 0 when none.
int DimmerPumpStateText(std::uint32_t value);

}  // namespace reefdesk::live
