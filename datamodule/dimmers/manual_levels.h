// Manual levels of dimmable pumps, light channels and moons: whether a level
// may be set, what level and mode a page shows, and what the unit is told
// when the controller keeps the manual levels (firmware above 7.00).
#pragma once

#include <optional>

namespace reefdesk::dimmers {

// The mode a page shows for a level set by hand; others are the unit's own.
inline constexpr int kManualMode = 100;
// A stored manual level of 255: none, the programmes drive the output.
inline constexpr int kNoManualLevel = 255;
inline constexpr int kFaultMode = 2;
inline constexpr int kHighestMoonLevel = 100;

// FlagStato of a pump, channel or moon.
inline constexpr int kFlagEnabled = 0x01;
inline constexpr int kFlagPumpFault = 0x02;

struct TManualLevel {
  int Level = 0;
  int Mode = 0;
  bool operator==(const TManualLevel&) const = default;
};

// A polled level: the level in the low byte, the mode in the high one.
constexpr TManualLevel PolledLevel(int polled) { return {polled & 0xFF, (polled >> 8) & 0xFF}; }

// A pump takes a level when its unit is on line and it is enabled and not
// in fault.
constexpr bool AcceptsManualPumpLevel(bool online, int flags) {
  return online && (flags & kFlagEnabled) != 0 && (flags & kFlagPumpFault) == 0;
}

// controllerLevel: the pump's element of DimmerPompeManuale, read only when
// the controller keeps the levels; unitLevel: its DimmerPompaManuale.
TManualLevel ManualPumpLevel(bool online, int flags, bool controllerKeepsLevels,
                             int controllerLevel, int unitLevel, int polled);

// A light channel or moon takes a level when its unit is on line and it is
// usable (FlagStato not 0).
constexpr bool AcceptsManualLightLevel(bool online, int flags) { return online && flags != 0; }

TManualLevel ManualChannelLevel(bool online, int flags, int stored, int polled);
TManualLevel ManualMoonLevel(bool online, int flags, int stored);

// What the unit is to hold for one output kept by the controller: the
// controller's manual level, which goes before anything a programme asks;
// else the level a complex programme asks (the low byte of programLevel);
// else 255, the unit follows its own programmes. None when the unit holds it
// already.
std::optional<int> ManualLevelToSync(int controllerLevel, int programLevel, int unitLevel);

// The worst state of a unit's light channels: 8 when one has bit 3, else 4
// for bit 2, else 1 for bit 0, else 2 for bit 1, else 0.
template <typename Flags>
int LightUnitFlags(const Flags& flags) {
  int found = 0;
  for (int each : flags) {
    if ((each & 0x08) != 0) return 8;
    found |= each;
  }
  if ((found & 0x04) != 0) return 4;
  if ((found & 0x01) != 0) return 1;
  if ((found & 0x02) != 0) return 2;
  return 0;
}

}  // namespace reefdesk::dimmers
