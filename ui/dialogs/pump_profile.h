// The model of the dimmable-pump programme editor: a cache record's
// trapezoid as the points of its chart, the programme's cycle end, the
// three rules by which a dragged point moves, what the side panel reads from
// a chart, and the record the side panel's values make. Times are seconds
// of the programme's cycle, levels percent.
#pragma once

#include <optional>
#include <vector>

#include "pump_programs.h"

namespace reefdesk::dimmerpumps {

// A point of a profile: "max" points are the ends of the rise and the hold,
// the others "min" points.
struct TProfilePoint {
  double X = 0;
  double Y = 0;
  bool Max = false;
  bool operator==(const TProfilePoint&) const = default;
};
using TProfile = std::vector<TProfilePoint>;

// The longest cycle a drag may extend to: 18:00:00.
inline constexpr double kLongestCycle = 64800;
// The shortest span of the time axis, for a programme whose cycle ends at 0.
inline constexpr double kShortestAxisSpan = 60;

// The end of the programme's last kind-0 record; 0 without one.
double CycleEnd(const std::vector<dimmers::TDimmerPumpProgram>& records);
// Which of the programme's charts (in cache order) start with a lead-in
// point at 0: any chart but the first, once a chart after the first has a
// kind other than 1.
std::vector<bool> LeadIns(const std::vector<dimmers::TDimmerPumpProgram>& records);
// The time axis' maximum for a cycle end.
inline double AxisMaximum(double cycleEnd) {
  return cycleEnd > kShortestAxisSpan ? cycleEnd : kShortestAxisSpan;
}

TProfile ProfileOf(const dimmers::TDimmerPumpProgram& record, double cycleEnd, bool leadIn);

// The point of a press: the last point when its X equals the previous
// point's is taken as that one.
int PressedPoint(const TProfile& profile, int index);

// Level drag: every point with the dragged point's label takes y, limited to
// the axis.
void DragLevel(TProfile& profile, int index, double y, double axisMin, double axisMax);

// Time drag of kind 0 (and any kind but 1 and 2): the end of the fall
// extends the cycle past the axis' right edge by factor of its time each
// move, never beyond kLongestCycle; axisMax and the cycle end move with it.
struct TCycleDrag {
  double AxisMax = 0;
  double OriginalCycleEnd = 0;
  double ExtendFactor = 0.01;
};
void DragTimeOwn(TProfile& profile, int index, double x, TCycleDrag& cycle);

// Time drag of kind 2 on a "max" point: limited to the hold of the record
// above (its "max" points p1, p2), the other "max" point moves so that this
// profile's fall and rise keep the ratio of that record's (rise, fall);
// false (nothing moved) when the maxima would meet or cross, or the ratio
// would divide by zero.
struct TOuterRecord {
  double HoldStart = 0;  // p1
  double HoldEnd = 0;    // p2
  double Rise = 0;       // rP
  double Fall = 0;       // fP
};
bool DragTimeNested(TProfile& profile, int index, double x, const TOuterRecord& outer);
// The record above a kind-2 chart, from its profile.
TOuterRecord OuterRecordOf(const TProfile& above);

// The side panel's values that the end of a drag reads from a chart.
struct TProfileValues {
  int BaseLevel = 0;
  int PeakLevel = 0;
  int Rise = 0;
  int Hold = 0;
  int Fall = 0;
};
std::optional<TProfileValues> ValuesOfProfile(const TProfile& profile);

// The side panel as values.
struct TRecordEditors {
  int Unit = 0;
  int Pump = 0;
  int Kind = 0;
  int BaseLevel = 0;
  int PeakLevel = 0;
  bool WholeDay = false;
  int StartSeconds = 0;
  int EndSeconds = 0;
  int Rise = 0;
  int Hold = 0;
  int Fall = 0;
};
// The record the editors make of the selected record selected (a cache
// index) among the cache's records; none when the period is empty, a first
// record is made kind 1 or 2, the ramps exceed 18 hours or a nested record
// without hold follows one without ramps. The data module's validity check
// is the caller's.
std::optional<dimmers::TDimmerPumpProgram> RecordFromEditors(
    const std::vector<dimmers::TDimmerPumpProgram>& cache, int selected,
    const TRecordEditors& editors);

}  // namespace reefdesk::dimmerpumps
