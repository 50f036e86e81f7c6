// The cached curve of one channel of a dimmable light, as the curve pages
// edit it, and the operations on it.
//
// The used points stand first, ordered by time; free points follow. Along the
// day the curve is a set of stretches, each drawn as one line, with gaps
// between them. Consecutive points with different segment numbers have a gap
// between them, and so do the last point and the first (over midnight) when
// their numbers differ. A curve whose points all carry one number is one
// stretch: StartPoint -3 closes it over midnight, StartPoint k leaves the gap
// before point k (0: an open line from the first point to the last; -1 is
// read as 0). With several stretches StartPoint is -3.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "light_points.h"

namespace reefdesk::dimmers {

inline constexpr int kNoStartPoint = -3;
inline constexpr int kFreeSegment = -1;
inline constexpr int kLightChannels = 6;

struct TDimmerLightPoint {
  int Segment = kFreeSegment;
  std::uint32_t Time = 0;  // 2-second units
  std::uint8_t Level = kFreeLevel;

  bool Used() const { return Segment != kFreeSegment && Level != kFreeLevel; }
  bool operator==(const TDimmerLightPoint&) const = default;
};

struct TDimmerLightCurve {
  int StartPoint = kNoStartPoint;
  std::vector<TDimmerLightPoint> Points;

  bool operator==(const TDimmerLightCurve&) const = default;
};

// The six curves of one dimmable-light unit and the elements a channel has
// in the unit's table (the columns of ProgrammiCanaleDimmerLuce).
struct TDimmerLightUnitCurves {
  int Columns = 0;
  std::array<TDimmerLightCurve, kLightChannels> Channels;
};

// An empty curve of pointCount free points.
TDimmerLightCurve MakeEmptyCurve(int pointCount);

// A stretch of the curve: `Count` points from `First` on, wrapping at the end
// of the used points; a closed one runs on from its last point to its first.
struct TLightStretch {
  int First = 0;
  int Count = 0;
  bool Closed = false;
};

// The operations on one curve. Bad arguments are refused through the
// result and change nothing.
class TLightCurveEditor {
 public:
  // onOff: the channel stores its levels as 0 and 1.
  TLightCurveEditor(TDimmerLightCurve& curve, bool onOff = false) : FCurve(curve), FOnOff(onOff) {}

  void Reset();
  int CountPoints() const;
  // The changes of segment number along the used points.
  int CountSegments() const;
  int CountSegmentPoints(int segment) const;
  // The used point before point, the last for the first; -1 when point is
  // not used or the curve has fewer than two points.
  int PreviousPoint(int point) const;
  // The new point's index; -1 no place, -2 the curve is full.
  int Insert(std::uint32_t time, std::uint8_t level, bool newSegment);
  // Frees up to count points of point's segment from point on, wrapping at
  // the end of the used points, then normalises.
  bool Delete(int point, int count);
  // After a deletion: a lone point of segment 0 is freed, the used points
  // close up (the start of an open line stays with its point, or passes to
  // the next one when its own was freed), segment numbers are lowered when
  // segment 0 is gone.
  bool Normalise();
  // Marks or unmarks the gap before point; false, and nothing changed, when
  // point is not used or the curve could not be stored afterwards.
  bool SetSegmentStart(int point, bool set, int columns);

  // The points before which the curve has a gap.
  std::set<int> Gaps() const;
  // The stretches from the first point that follows a gap (point 0 for a
  // closed curve), in the order of the points.
  std::vector<TLightStretch> Stretches() const;

 private:
  // Numbers the segments and sets StartPoint to show exactly these gaps.
  void ApplyGaps(const std::set<int>& gaps);
  bool IsUsed(int point) const;

  TDimmerLightCurve& FCurve;
  bool FOnOff;
};

}  // namespace reefdesk::dimmers
