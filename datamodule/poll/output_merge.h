// The state code the poll writes to each output of a power unit: the
// strongest request of the sensor, blackout and extra sources, as the
// controller shows it while the lights are not known yet, and overridden by
// the controller's manual mode. And when the whole state list is sent again.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace reefdesk::poll {

// Controller codes of an output (bit 7: on).
constexpr int kOutputOnBit = 0x80;
constexpr int kOutputPriorityMask = 0x7F;
constexpr int kManualState = 120;
constexpr int kLightDependentState = 65;
constexpr int kLightDependentShown = 193;
// Bounds of the random wait between two full downloads, in ms.
constexpr std::int64_t kMinDownloadWaitMs = 400000;
constexpr std::int64_t kMaxDownloadWaitMs = 800000;

// What decides one output's state.
struct TOutputSources {
  int Program = 0;   // the sensor and complex programmes' request
  int Blackout = 0;  // 50 while a blackout holds it
  int Extra = 0;
  int ControllerCode = 0;  // the controller's StatoUsciteC element
  bool Manual = false;     // its bit in UsciteManuale
  bool ManualOn = false;   // its bit in StatoUsciteManuale
};

// The merged state; lightPassDone: every dimmable-light unit has been read
// since the connect.
int MergeOutputState(const TOutputSources& sources, bool lightPassDone);

// The whole list is due when no download is planned or its tick has passed.
bool IsDownloadDue(const std::optional<std::int64_t>& nextDownload, std::int64_t now);
// The tick of the next full download: 400 to 800 s after now.
std::int64_t NextDownloadTick(std::int64_t now, std::mt19937& random);

}  // namespace reefdesk::poll
