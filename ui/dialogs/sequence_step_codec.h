// One step of a sequence as the controller's table holds it: one main row,
// or, for a sensor step with a longest wait, a time-out row (kind 0, device 1,
// element 1, the seconds) followed by the sensor row. The step dialog builds
// the rows from what the user entered, checking it first; the sequence page
// reads a step back from its rows.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "sequence_rows.h"

namespace reefdesk::sequences {

// Times of steps are seconds, 1 to 18 hours.
inline constexpr int kLongestStepSeconds = 64800;
// The value of a dimmer step that hands the channel or pump back to its
// programme.
inline constexpr int kBackToProgram = 255;

struct TStepRow {
  int Mode = 0;
  int Device = 0;
  int Element = 0;
  int Value = 0;
  friend bool operator==(const TStepRow&, const TStepRow&) = default;
};

// A step: its kind's row and the longest wait of a sensor step (0 none).
struct TSequenceStep {
  TStepRow Main;
  int Timeout = 0;
  friend bool operator==(const TSequenceStep&, const TSequenceStep&) = default;
};

// A row that is never a step of its own: the longest wait of the next row.
inline bool IsTimeoutRow(const TStepRow& row) { return row.Mode == skWait && row.Element == 1; }

// The rows that store step, the time-out row first when it has one.
std::vector<TStepRow> EncodeStep(const TSequenceStep& step);
// The step whose first row is rows[0]; a single time-out row in front is
// folded into the step. Nothing for an empty span.
std::optional<TSequenceStep> DecodeStep(std::span<const TStepRow> rows);

// What the user entered on the dialog's page of one kind. Unit, element and
// option are the objects (or positions) of the selected entries, -1 when
// none is selected.
struct TStepEntry {
  int Kind = skWait;
  int Seconds = 0;   // the wait, or a sensor step's longest wait (0 none)
  int Unit = -1;     // power unit, sensor, pump unit or dimmer unit
  int Element = -1;  // outlet, comparison, pump or channel
  int Option = -1;   // outlet state, digital state, or dimmer mode (1 program)
  bool Digital = false;
  // Analog sensor value in user units with the kind's limits; dosing
  // millilitres; dimmer power in percent with the edit's limits.
  double Number = 0;
  double Minimum = 0;
  double Maximum = 0;
};

// Checks an entry and builds its step: nothing when the entry is invalid.
// toRaw converts an analog sensor value from user to raw units.
std::optional<TSequenceStep> BuildStep(const TStepEntry& entry,
                                       const std::function<double(double)>& toRaw);

// A picker's time for a step: more than 18 hours becomes 18 hours, and a
// wait (not a longest wait) of 0 becomes 1 second.
int ClampStepSeconds(int seconds, bool isWait);

}  // namespace reefdesk::sequences
