// How many languages a controller takes: the basic controller (hardware
// kind high nibble 0) at most two, the later models (0x2, 0x3) any number;
// each at least one.
#pragma once

namespace reefdesk::updates {

// The high nibble of the controller's hardware kind.
constexpr int ControllerKind(int hardwareRevision) { return (hardwareRevision >> 4) & 0x0F; }

// The choice dialog may close with this many languages checked.
constexpr bool MayCloseLanguageChoice(int checked, int kind) {
  if (kind == 0x2 || kind == 0x3) return checked >= 1;
  return checked == 1 || checked == 2;
}

// A check that makes this many is taken back at once.
constexpr bool TooManyLanguages(int checked, int kind) { return kind == 0 && checked > 2; }

}  // namespace reefdesk::updates
