/*
 * Converts a dimmable-pump record into chart points, moves those points under a drag, and reads
 * whole-number values back from them. ProfileOf lays out a fixed order of points, and the drag and
 * read functions rely on it by locating the first "max" point and its neighbours.
 * RecordFromEditors goes the other way, building a record from the side panel's values and the
 * selected record's place in its programme. The functions share no state: the profile, the axis
 * and the cache are passed in, and the cache is only read.
 */
#include "pump_profile.h"

#include <algorithm>
#include <cmath>

namespace reefdesk::dimmerpumps {

namespace {

using dimmers::TDimmerPumpProgram;

constexpr int kWholeDayEnd = 43200;  // 2-second units
constexpr int kEveryDay = 127;

int FirstMax(const TProfile& profile) {
  for (std::size_t i = 0; i < profile.size(); ++i)
    if (profile[i].Max) return static_cast<int>(i);
  return -1;
}

// Ensures that the points from firstMax - 1 to firstMax + 2 exist, so callers can index them
// unchecked; a firstMax of -1 fails here too.
bool HasTrapezoidAt(const TProfile& profile, int firstMax) {
  return firstMax >= 1 && firstMax + 2 < static_cast<int>(profile.size()) &&
         profile[static_cast<std::size_t>(firstMax + 1)].Max;
}

}  // namespace

double CycleEnd(const std::vector<TDimmerPumpProgram>& records) {
  for (auto record = records.rbegin(); record != records.rend(); ++record)
    if (record->Kind == dimmers::dpkOwn) return static_cast<double>(record->End());
  return 0;
}

// Kinds own, parallel, own, parallel give false, false, true, true: the third record switches the
// lead-in on and it stays on.
std::vector<bool> LeadIns(const std::vector<TDimmerPumpProgram>& records) {
  std::vector<bool> leadIns(records.size(), false);
  bool drawn = false;
  for (std::size_t i = 1; i < records.size(); ++i) {
    drawn = drawn || records[i].Kind != dimmers::dpkParallel;
    leadIns[i] = drawn;
  }
  return leadIns;
}

// A ramp start of 10, rise 5, hold 20, fall 5 and cycle end 60 give X values 10, 15, 35, 40 and
// 60, the second and third being "max"; a lead-in puts 0 in front and shifts every index by one.
TProfile ProfileOf(const TDimmerPumpProgram& record, double cycleEnd, bool leadIn) {
  TProfile profile;
  const double base = record.BaseLevel;
  const double peak = record.PeakLevel;
  double x = record.RampStart;
  if (leadIn) profile.push_back({0, base, false});
  profile.push_back({x, base, false});
  x += record.RiseTime;
  profile.push_back({x, peak, true});
  x += record.HoldTime;
  profile.push_back({x, peak, true});
  x += record.FallTime;
  profile.push_back({x, base, false});
  profile.push_back({cycleEnd, base, false});
  return profile;
}

// When the fall ends exactly at the cycle end, the last two points coincide. Taking the earlier
// one lets the press drag the end of the fall, the point that can extend the cycle.
int PressedPoint(const TProfile& profile, int index) {
  const int last = static_cast<int>(profile.size()) - 1;
  if (index == last && index > 0 &&
      profile[static_cast<std::size_t>(index)].X == profile[static_cast<std::size_t>(index - 1)].X)
    return index - 1;
  return index;
}

void DragLevel(TProfile& profile, int index, double y, double axisMin, double axisMax) {
  if (index < 0 || index >= static_cast<int>(profile.size())) return;
  const bool max = profile[static_cast<std::size_t>(index)].Max;
  const double level = std::clamp(y, axisMin, axisMax);
  // Both ends of the hold move together, as do all base points, so the plateau and the base line
  // stay level.
  for (TProfilePoint& point : profile)
    if (point.Max == max) point.Y = level;
}

void DragTimeOwn(TProfile& profile, int index, double x, TCycleDrag& cycle) {
  const int count = static_cast<int>(profile.size());
  if (index <= 0 || index >= count) return;
  auto at = [&profile](int i) -> TProfilePoint& { return profile[static_cast<std::size_t>(i)]; };
  const int last = count - 1;
  // The end of the fall is the only point that also moves the cycle end and the axis.
  if (index == last - 1) {
    if (x > cycle.AxisMax) {
      // The pointer's distance past the edge does not count: with axis and fall at 1000 and a
      // factor of 0.01, one move brings both to 1010.
      const double e = at(index).X * cycle.ExtendFactor;
      if (cycle.AxisMax + e > kLongestCycle) {
        cycle.AxisMax = kLongestCycle;
        at(last).X = kLongestCycle;
        at(index).X = kLongestCycle;
      } else {
        cycle.AxisMax += e;
        at(last).X += e;
        at(index).X = at(last).X;
      }
      return;
    }
    x = std::max(x, at(index - 1).X);
    at(index).X = x;
    // Dragging back shrinks an extended cycle, but not below its original end: with an original
    // end of 1000, a fall dragged to 1005 ends the cycle at 1005, one dragged to 900 leaves it at
    // 1000.
    at(last).X = cycle.AxisMax = std::max(x, cycle.OriginalCycleEnd);
    return;
  }
  // Other points stop at their neighbours, so a ramp or hold can shrink to zero but the points
  // keep their order.
  x = std::max(x, at(index - 1).X);
  if (index < last) x = std::min(x, at(index + 1).X);
  at(index).X = x;
}

TOuterRecord OuterRecordOf(const TProfile& above) {
  const int i = FirstMax(above);
  if (!HasTrapezoidAt(above, i)) return {};
  auto x = [&above](int at) { return above[static_cast<std::size_t>(at)].X; };
  return {x(i), x(i + 1), x(i) - x(i - 1), x(i + 2) - x(i + 1)};
}

// Works on copies of the four X values and writes them back only at the end, so a refused drag
// leaves the profile unchanged.
bool DragTimeNested(TProfile& profile, int index, double x, const TOuterRecord& outer) {
  const int i = FirstMax(profile);
  if (!HasTrapezoidAt(profile, i) || (index != i && index != i + 1) || index == 0) return false;
  auto at = [&profile](int k) -> TProfilePoint& { return profile[static_cast<std::size_t>(k)]; };
  // std::clamp needs its lower bound not above the upper one, hence the inner max.
  x = std::clamp(x, outer.HoldStart, std::max(outer.HoldStart, outer.HoldEnd));
  double rampStart = at(i - 1).X;
  double endOfFall = at(i + 2).X;
  double first = at(i).X;
  double second = at(i + 1).X;
  const bool noRamps = outer.Rise == 0 && outer.Fall == 0;
  // Without ramps above there is no ratio to keep, so the trapezoid shrinks or grows evenly on
  // both sides. Dragging the first maximum from 20 to 25 moves the second from 40 to 35, and the
  // feet move along so that both ramps keep their length.
  if (noRamps) {
    const double moved = index == i ? x - first : x - second;
    first += index == i ? moved : -moved;
    second += index == i ? -moved : moved;
    rampStart += index == i ? moved : -moved;
    endOfFall += index == i ? -moved : moved;
  } else if (index == i) {
    if (outer.Rise == 0) return false;
    first = x;
    // The feet stay put. With rise 10 and fall 20 above, feet at 100 and 200 and x at 110, the new
    // rise of 10 asks for a fall of 20, so the second maximum goes to 180.
    second = endOfFall - outer.Fall * (x - rampStart) / outer.Rise;
  } else {
    if (outer.Fall == 0) return false;
    second = x;
    first = rampStart + outer.Rise * (endOfFall - x) / outer.Fall;
  }
  if (first >= second) return false;
  at(i - 1).X = rampStart;
  at(i).X = first;
  at(i + 1).X = second;
  at(i + 2).X = endOfFall;
  return true;
}

std::optional<TProfileValues> ValuesOfProfile(const TProfile& profile) {
  const int i = FirstMax(profile);
  if (!HasTrapezoidAt(profile, i)) return std::nullopt;
  auto at = [&profile](int k) { return profile[static_cast<std::size_t>(k)]; };
  // A "min" point is sure to be found, since HasTrapezoidAt requires a point before the first
  // "max" one.
  const auto firstMin = std::find_if(profile.begin(), profile.end(),
                                     [](const TProfilePoint& point) { return !point.Max; });
  // The casts drop fractions: a rise from 10 to 15.7 reads as 5.
  return TProfileValues{static_cast<int>(firstMin->Y), static_cast<int>(at(i).Y),
                        static_cast<int>(at(i).X - at(i - 1).X),
                        static_cast<int>(at(i + 1).X - at(i).X),
                        static_cast<int>(at(i + 2).X - at(i + 1).X)};
}

std::optional<TDimmerPumpProgram> RecordFromEditors(const std::vector<TDimmerPumpProgram>& cache,
                                                    int selected, const TRecordEditors& editors) {
  if (selected < 0 || selected >= static_cast<int>(cache.size())) return std::nullopt;
  const TDimmerPumpProgram& current = cache[static_cast<std::size_t>(selected)];
  // The test for index 0 comes first, so the record before is looked up only when there is one.
  const bool first =
      selected == 0 || cache[static_cast<std::size_t>(selected - 1)].Program != current.Program;
  TDimmerPumpProgram record;
  dimmers::ClearDimmerPumpProgram(record);
  record.Program = current.Program;
  record.Unit = static_cast<std::uint8_t>(editors.Unit);
  record.Pump = static_cast<std::uint8_t>(editors.Pump);
  record.Kind = static_cast<std::uint8_t>(editors.Kind);
  record.BaseLevel = static_cast<std::uint8_t>(std::clamp(editors.BaseLevel, 0, 255));
  record.PeakLevel = static_cast<std::uint8_t>(std::clamp(editors.PeakLevel, 0, 255));
  record.WeekDays = kEveryDay;
  if (editors.WholeDay) {
    record.StartTime = 0;
    record.EndTime = kWholeDayEnd;
  } else {
    // Times are stored in 2-second units: 08:00, 28800 seconds, becomes 14400. An odd second is
    // lost, so a start and end within the same unit count as an empty period below.
    record.StartTime = static_cast<std::uint32_t>(editors.StartSeconds / 2);
    record.EndTime = static_cast<std::uint32_t>(editors.EndSeconds / 2);
  }
  if (record.StartTime == record.EndTime) return std::nullopt;
  // The ramp start has no editor; it is kept unless the change of kind below calls for another
  // one.
  record.RampStart = current.RampStart;
  const bool nested = editors.Kind == dimmers::dpkParallel || editors.Kind == dimmers::dpkNested;
  if (nested && first) return std::nullopt;
  if (nested && current.Kind == dimmers::dpkOwn) {
    // A record that stops being dpkOwn starts its ramp with the record before it, which exists
    // because a first record was refused above.
    record.RampStart = cache[static_cast<std::size_t>(selected - 1)].RampStart;
  } else if (editors.Kind == dimmers::dpkOwn && current.Kind != dimmers::dpkOwn) {
    record.RampStart = 0;
    // A record that becomes dpkOwn follows the nearest earlier dpkOwn record of the same
    // programme: if that one ends at 40, the ramp starts at 40. Without one it starts at 0.
    for (int k = selected - 1;
         k >= 0 && cache[static_cast<std::size_t>(k)].Program == current.Program; --k) {
      if (cache[static_cast<std::size_t>(k)].Kind == dimmers::dpkOwn) {
        record.RampStart = static_cast<std::uint32_t>(cache[static_cast<std::size_t>(k)].End());
        break;
      }
    }
  }
  // Negative input is raised to 0 before the cast, which would otherwise turn it into a huge
  // unsigned time.
  record.RiseTime = static_cast<std::uint32_t>(std::max(editors.Rise, 0));
  record.HoldTime = static_cast<std::uint32_t>(std::max(editors.Hold, 0));
  record.FallTime = static_cast<std::uint32_t>(std::max(editors.Fall, 0));
  if (record.RiseTime + record.HoldTime + record.FallTime > kLongestCycle) return std::nullopt;
  if (editors.Kind == dimmers::dpkNested && record.HoldTime == 0 && !first) {
    const TDimmerPumpProgram& before = cache[static_cast<std::size_t>(selected - 1)];
    if (before.RiseTime + before.FallTime == 0) return std::nullopt;
  }
  return record;
}

}  // namespace reefdesk::dimmerpumps
