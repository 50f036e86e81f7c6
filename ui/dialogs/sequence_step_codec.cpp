/*
 * Translates a sequence step between three shapes: what the user entered, the step itself, and the
 * one or two table rows that store it. BuildStep checks an entry and fills a step, EncodeStep
 * turns the step into rows, and DecodeStep reads it back. A time-out row has the same mode as a
 * plain wait and differs by its element, so a reader has to look at both fields and at the row
 * that follows.
 */
#include "sequence_step_codec.h"

#include <algorithm>
#include <cmath>

namespace reefdesk::sequences {
namespace {

constexpr TStepRow kTimeoutRow{skWait, 1, 1, 0};

bool IsStepTime(int seconds) { return seconds >= 1 && seconds <= kLongestStepSeconds; }
// Both limits are inclusive, and a NaN fails the comparisons and is rejected.
bool Within(double value, double minimum, double maximum) {
  return value >= minimum && value <= maximum;
}

}  // namespace

std::vector<TStepRow> EncodeStep(const TSequenceStep& step) {
  std::vector<TStepRow> rows;
  // A timeout outside 1 to 64800, or one on a step of another kind, is left out; the main row is
  // written either way.
  if (step.Main.Mode == skSensorCondition && IsStepTime(step.Timeout)) {
    TStepRow timeout = kTimeoutRow;
    timeout.Value = step.Timeout;
    rows.push_back(timeout);
  }
  rows.push_back(step.Main);
  return rows;
}

std::optional<TSequenceStep> DecodeStep(std::span<const TStepRow> rows) {
  if (rows.empty()) return std::nullopt;
  TSequenceStep step{rows[0]};
  // Folding needs a main row behind the time-out row. A time-out row that stands last, or before
  // another one, comes back as the step itself.
  const bool folded = IsTimeoutRow(rows[0]) && rows.size() > 1 && !IsTimeoutRow(rows[1]);
  if (!folded) return step;
  step.Main = rows[1];
  // Before a row of another kind the time-out row is skipped and its seconds are dropped.
  if (step.Main.Mode == skSensorCondition) step.Timeout = rows[0].Value;
  return step;
}

std::optional<TSequenceStep> BuildStep(const TStepEntry& entry,
                                       const std::function<double(double)>& toRaw) {
  const bool unitAndElement = entry.Unit >= 0 && entry.Element >= 0;
  // Dosing and dimmer numbers lose their fraction before the limit check: 14.9 becomes 14 and
  // passes a limit of 14.
  const int whole = static_cast<int>(std::trunc(entry.Number));
  TSequenceStep step;
  switch (entry.Kind) {
    case skWait:
      if (!IsStepTime(entry.Seconds)) return std::nullopt;
      // Element 0 keeps a wait from being read as a time-out row, which has element 1.
      step.Main = {skWait, 0, 0, entry.Seconds};
      return step;
    case skPowerOutput:
      if (!unitAndElement || entry.Option < 0) return std::nullopt;
      step.Main = {skPowerOutput, entry.Unit, entry.Element, entry.Option};
      return step;
    case skSensorCondition: {
      if (!unitAndElement || entry.Seconds < 0 || entry.Seconds > kLongestStepSeconds)
        return std::nullopt;
      int value = 0;
      if (entry.Digital) {
        if (entry.Option < 0) return std::nullopt;
        // Options count from 0 but stored digital values from 1, so option 0 is stored as 1.
        value = entry.Option + 1;
      } else {
        // The whole value within both limits: a pH of 14.9 does not pass a
        // limit of 14.
        if (!Within(entry.Number, entry.Minimum, entry.Maximum)) return std::nullopt;
        // The limits are in user units, so the conversion to raw units comes after the check.
        value = static_cast<int>(std::lround(toRaw(entry.Number)));
      }
      step.Main = {skSensorCondition, entry.Unit, entry.Element, value};
      step.Timeout = entry.Seconds;
      return step;
    }
    case skDosing:
      if (!unitAndElement || !Within(whole, entry.Minimum, entry.Maximum)) return std::nullopt;
      step.Main = {skDosing, entry.Unit, entry.Element, whole};
      return step;
    case skDimmerLight:
    case skDimmerPump:
      if (!unitAndElement || !Within(whole, entry.Minimum, entry.Maximum)) return std::nullopt;
      // The number must lie within the limits even when 255 is stored in its place.
      step.Main = {entry.Kind, entry.Unit, entry.Element,
                   entry.Option == 1 ? kBackToProgram : whole};
      return step;
    default:
      return std::nullopt;
  }
}

int ClampStepSeconds(int seconds, bool isWait) {
  seconds = std::min(seconds, kLongestStepSeconds);
  // BuildStep refuses a wait of 0, while a longest wait of 0 stands for none and stays.
  if (isWait && seconds <= 0) return 1;
  return std::max(seconds, 0);
}

}  // namespace reefdesk::sequences
