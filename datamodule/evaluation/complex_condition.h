// The two forms of a complex programme's condition: a window of the day on
// given days (time conditions), and a comparison of a sensor's raw reading
// with a reference, with a hysteresis or a minimum on-time, and for digital
// inputs a time the input must hold before it counts.
#pragma once

#include <cstdint>
#include <optional>

#include "date_time_serial.h"
#include "status_cache.h"
#include "week_days.h"

namespace reefdesk::evaluation {

// Whether a time of day lies in the window from start to end, both
// included; a window whose end is not after its start runs past midnight.
bool InDayWindow(int start, int end, int time);

// The controller's clock as a time condition reads it.
struct TControllerMoment {
  int Day = 0;     // days since 1899-12-30
  int Second = 0;  // of the day
  encodings::TWeekDay WeekDay = encodings::wdMonday;
};

// None for a date-time serial that is no date.
std::optional<TControllerMoment> ControllerMomentOf(TDateTime clock);

// A time condition as fields 6 to 9 of its row give it.
struct TTimeCondition {
  int Start = 0;     // 2-second units of the day
  int End = 0;       // 2-second units; an end before the start runs past midnight
  int StartDay = 0;  // the first day it may hold
  // 0 only on the start day; kWeeklyRepetitionFlag with the week days in the
  // low byte; any other N every N hours from the start day at the start.
  std::uint16_t Repeat = 0;
};

// Whether the condition holds at the moment. Never before its start: a
// condition that repeats every N hours begins at the start time of its start
// day.
bool HoldsTimeCondition(const TTimeCondition& condition, const TControllerMoment& moment);

// A sensor condition, raw values.
struct TSensorCondition {
  int Compare = 0;  // Condizione bits 0-6: 0 =, 1 >, 2 <, 3 >=, 4 <=
  // IsteresiMinTempo: bit 15 clear a hysteresis, set a minimum on-time in
  // seconds in bits 0-14.
  std::uint16_t Hysteresis = 0;
  int Wait = 0;  // TempoAttesa: seconds a digital input must hold first
};

struct TSensorReading {
  int Value = 0;      // the sensor's raw reading, a valid one
  int Reference = 0;  // the raw reference, or the curve's value now
  bool Digital = false;
};

// Whether the condition holds for the programme in `state`. While the
// programme is idle the hysteresis moves the reference away from the side it
// acts on; an active programme with a minimum on-time holds until it has run
// that long. Above firmware 7.00 a digital input that holds counts only once
// it has held Wait seconds: the first such moment is kept in the state's
// WaitStart, forgotten as soon as the input drops while the programme is
// idle, and the moment it counts becomes the programme's ActivatedTick.
bool HoldsSensorCondition(const TSensorCondition& condition, const TSensorReading& reading,
                          TComplexProgramState& state, std::int64_t now, bool firmwareAbove700);

}  // namespace reefdesk::evaluation
