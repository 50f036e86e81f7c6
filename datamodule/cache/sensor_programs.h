// The program's own evaluation of the controller's sensor output programmes
// (ProgrammiUscite with their outputs in UsciteProgrammiSensori), so that
// the status view shows what each output is asked to do and why. Each
// active programme asks its outputs with the priority of its sensor's kind;
// the highest priority wins an output, whatever the order of evaluation.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "status_cache.h"

namespace reefdesk::cache {

// One ProgrammiUscite entry, raw values.
struct TOutputProgram {
  int SensorControl = 0;  // sensor in bits 0-6; bit 7: Reference is a curve
  int Reference = 0;
  int DeltaMin = 0;
  int DeltaMax = 0;
  std::uint16_t TimeLimit = 0;  // TempoMaxAttivazione, a time code
};

// One UsciteProgrammiSensori row.
struct TProgramOutput {
  int Program = 0;  // programme in bits 0-5; bit 6 acts above the band; bit 7 switches on
  int Output = 0;   // unit entry in bits 4-7, outlet in bits 0-3
};

// What a programme needs of each DefinizioneSensori entry.
struct TProgramSensor {
  bool Digital = false;  // level and digital inputs
  int Priority = 0;      // of the sensor's kind
};

struct TSensorProgramInputs {
  std::span<const TOutputProgram> Programs;
  std::span<const TProgramOutput> Outputs;
  std::span<const TProgramSensor> Sensors;
  // The value of a reference curve now; none for a curve not set.
  std::function<std::optional<int>(int curve)> ReferenceCurve;
  // Above 7.00 a digital input's programme waits DeltaMax seconds before it
  // acts.
  bool FirmwareAbove700 = false;
  std::int64_t Now = 0;
};

// Clears and fills the power units' ProgramStates and runs the programmes'
// locks. Nothing without power units. A new latch sets statusChanged.
void EvaluateSensorPrograms(TStatusCache& cache, const TSensorProgramInputs& inputs,
                            bool& statusChanged);

}  // namespace reefdesk::cache
