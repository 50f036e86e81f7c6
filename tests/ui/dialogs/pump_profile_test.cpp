// The dimmable-pump editor's model: a record's chart points, the cycle end
// and lead-ins of a programme, the three drag rules and the record the side
// panel makes.
#include "pump_profile.h"

#include <gtest/gtest.h>

namespace reefdesk::dimmerpumps {
namespace {

using dimmers::TDimmerPumpProgram;

TDimmerPumpProgram Record(int kind, unsigned start, unsigned rise, unsigned hold, unsigned fall,
                          int base = 20, int peak = 80) {
  TDimmerPumpProgram record;
  record.Program = 1;
  record.Unit = 0;
  record.Pump = 0;
  record.Kind = static_cast<std::uint8_t>(kind);
  record.RampStart = start;
  record.RiseTime = rise;
  record.HoldTime = hold;
  record.FallTime = fall;
  record.BaseLevel = static_cast<std::uint8_t>(base);
  record.PeakLevel = static_cast<std::uint8_t>(peak);
  record.StartTime = 0;
  // Times of day are counted in steps of two seconds, so 43200 is the end of the day; the ramp
  // times are not scaled like this.
  record.EndTime = 43200;
  record.WeekDays = 127;
  return record;
}

std::vector<double> Xs(const TProfile& profile) {
  std::vector<double> xs;
  for (const auto& point : profile) xs.push_back(point.X);
  return xs;
}

TEST(PumpProfile, PointsCycleEndAndLeadIns) {
  // A and B own profiles, C parallel to B: the cycle ends where B ends.
  const std::vector<TDimmerPumpProgram> records = {Record(0, 0, 600, 600, 1800),
                                                   Record(0, 3000, 300, 3000, 300),
                                                   Record(1, 3000, 300, 3000, 300)};
  // The sum for B is 3000 + 300 + 3000 + 300 = 6600. C runs over the same span and must not be
  // added on top of it.
  EXPECT_EQ(CycleEnd(records), 6600);
  // In this list and the next, the records starting at 0 have no lead-in and those starting later
  // have one.
  EXPECT_EQ(LeadIns(records), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(LeadIns({Record(0, 0, 1, 1, 1), Record(1, 0, 1, 1, 1), Record(0, 3, 1, 1, 1)}),
            (std::vector<bool>{false, false, true}));
  EXPECT_EQ(CycleEnd({Record(4, 0, 0, 0, 0)}), 0);
  // A cycle without length still gets an axis of some width.
  EXPECT_EQ(AxisMaximum(0), kShortestAxisSpan);
  // The lead-in puts a point at 0 in front, which shifts the indices by one: start at 1, the
  // maxima at 2 and 3, end of fall at 4 and cycle end at 5. The flag of a point marks the maxima.
  const TProfile profile = ProfileOf(records[1], 6600, true);
  EXPECT_EQ(profile, (TProfile{{0, 20, false},
                               {3000, 20, false},
                               {3300, 80, true},
                               {6300, 80, true},
                               {6600, 20, false},
                               {6600, 20, false}}));
  // Points 4 and 5 lie on the same spot, and a press there must give the end of fall, not the
  // cycle end behind it.
  EXPECT_EQ(PressedPoint(profile, 5), 4);
  EXPECT_EQ(PressedPoint(profile, 2), 2);
}

TEST(PumpProfile, LevelDragMovesEveryPointOfTheLabelWithinTheAxis) {
  TProfile profile = ProfileOf(Record(0, 0, 600, 600, 600), 1800, false);
  // Without a lead-in the maxima are points 1 and 2. The level asked for, 130, is cut to the axis
  // limit of 100 and given to both, while the base points stay.
  DragLevel(profile, 1, 130, 0, 100);
  EXPECT_EQ(profile[1].Y, 100);
  EXPECT_EQ(profile[2].Y, 100);
  EXPECT_EQ(profile[0].Y, 20);
  DragLevel(profile, 4, -5, 0, 100);
  for (const int i : {0, 3, 4}) EXPECT_EQ(profile[static_cast<std::size_t>(i)].Y, 0) << i;
}

TEST(PumpProfile, OwnProfileExtendsTheCycleStepByStep) {
  // End of fall at 3600: 1 % of it per move in the first drag, 2 % later,
  // never beyond 18:00:00.
  TProfile profile = ProfileOf(Record(0, 0, 1200, 1200, 1200), 3600, false);
  TCycleDrag cycle{3600, 3600, 0.01};
  DragTimeOwn(profile, 3, 4000, cycle);
  // 4000 is asked for, but one move adds no more than 1 % of the current axis: 3600 + 36 = 3636.
  // The end of fall and the cycle end both go there.
  EXPECT_DOUBLE_EQ(cycle.AxisMax, 3636);
  EXPECT_EQ(Xs(profile), (std::vector<double>{0, 1200, 2400, 3636, 3636}));
  DragTimeOwn(profile, 3, 4000, cycle);
  // The step is taken from the axis as already extended, so it grows with each move: 1 % of 3636
  // is 36.36.
  EXPECT_DOUBLE_EQ(cycle.AxisMax, 3636 + 36.36);
  cycle.ExtendFactor = 0.02;
  const double before = cycle.AxisMax;
  DragTimeOwn(profile, 3, before + 100, cycle);
  EXPECT_DOUBLE_EQ(cycle.AxisMax, before + before * 0.02);
  TProfile late = ProfileOf(Record(0, 0, 1000, 1000, 62000), 64000, false);
  TCycleDrag near{64000, 64000, 0.02};
  DragTimeOwn(late, 3, 70000, near);
  // Two percent of 64000 would give 65280, above the 64800 seconds of 18 hours, so the limit
  // applies.
  EXPECT_EQ(near.AxisMax, kLongestCycle);
  EXPECT_EQ(late[3].X, kLongestCycle);
  EXPECT_EQ(late[4].X, kLongestCycle);
  // Within the axis: not before the previous point; the cycle end follows
  // but not below where it began.
  DragTimeOwn(profile, 3, 100, cycle);
  EXPECT_EQ(profile[3].X, 2400);
  EXPECT_EQ(profile[4].X, 3600);
  // A maximum stops at its neighbour, here the end of hold at 2400, and the starting point below
  // does not move in time at all.
  DragTimeOwn(profile, 1, 5000, cycle);
  EXPECT_EQ(profile[1].X, 2400);
  DragTimeOwn(profile, 0, 50, cycle);
  EXPECT_EQ(profile[0].X, 0);
}

TEST(PumpProfile, NestedProfileKeepsTheRatioAndRefusesCrossings) {
  const TOuterRecord outer{1000, 5000, 600, 1200};  // rise 600, fall 1200
  TProfile profile = ProfileOf(Record(2, 1500, 500, 2000, 1000), 8000, true);
  // Points: lead-in, 1500, 2000, 4000, 5000, 8000.
  ASSERT_TRUE(DragTimeNested(profile, 2, 1800, outer));
  // Moving the maximum to 1800 makes the rise 300, half of the 600 above. The fall must then be
  // half of 1200, so the hold ends at 5000 - 600 = 4400; start and end of fall stay.
  EXPECT_EQ(Xs(profile),
            (std::vector<double>{0, 1500, 1800, 5000 - 1200.0 * 300 / 600, 5000, 8000}));
  ASSERT_TRUE(DragTimeNested(profile, 3, 4600, outer));
  // The same ratio the other way round: a fall of 400 out of 1200 is a third, so the rise becomes
  // 200 and ends at 1700.
  EXPECT_DOUBLE_EQ(profile[2].X, 1500 + 600.0 * 400 / 1200);
  // Beyond the hold above: limited to it.
  TProfile limited = ProfileOf(Record(2, 1500, 500, 2000, 1000), 8000, true);
  ASSERT_TRUE(DragTimeNested(limited, 3, 9000, outer));
  EXPECT_EQ(limited[3].X, 5000);
  // Maxima that would cross are refused, nothing moves.
  TProfile crossing = ProfileOf(Record(2, 1500, 500, 2000, 1000), 8000, true);
  const TProfile kept = crossing;
  // A rise of 3400 would ask for a fall of 6800, putting the end of hold at -1800, before the
  // dragged maximum at 4900.
  EXPECT_FALSE(DragTimeNested(crossing, 2, 4900, outer));
  EXPECT_EQ(crossing, kept);
  // A ramp of zero on one side refuses the drag that would divide by it.
  TProfile noRise = kept;
  EXPECT_FALSE(DragTimeNested(noRise, 2, 1800, {1000, 5000, 0, 1200}));
  EXPECT_EQ(noRise, kept);
  EXPECT_FALSE(DragTimeNested(noRise, 3, 4500, {1000, 5000, 600, 0}));
  // No ramps above: the other maximum mirrors, each ramp point follows.
  TProfile mirrored = kept;
  ASSERT_TRUE(DragTimeNested(mirrored, 2, 2100, {1000, 5000, 0, 0}));
  // The move of 100 to the right is mirrored by 100 to the left on the other side. The ramps keep
  // their lengths of 500 and 1000, so start and end of fall shift as well.
  EXPECT_EQ(Xs(mirrored), (std::vector<double>{0, 1600, 2100, 3900, 4900, 8000}));
  // Only the "max" points of a nested profile move in time.
  TProfile minPoint = kept;
  EXPECT_FALSE(DragTimeNested(minPoint, 1, 1200, outer));
}

TEST(PumpProfile, ValuesOfAChart) {
  const TProfile profile = ProfileOf(Record(0, 100, 200, 300, 400, 25, 75), 1000, true);
  // The times are read back as distances between points, so neither the start at 100 nor the
  // lead-in may enter the rise of 200.
  const auto values = ValuesOfProfile(profile);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->BaseLevel, 25);
  EXPECT_EQ(values->PeakLevel, 75);
  EXPECT_EQ(values->Rise, 200);
  EXPECT_EQ(values->Hold, 300);
  EXPECT_EQ(values->Fall, 400);
}

TEST(PumpProfile, RecordOfTheEditors) {
  const std::vector<TDimmerPumpProgram> cache = {Record(0, 0, 600, 600, 600),
                                                 Record(0, 1800, 0, 600, 0)};
  TRecordEditors editors{0, 1, 0, 20, 80, false, 8 * 3600, 20 * 3600, 60, 120, 180};
  const auto record = RecordFromEditors(cache, 1, editors);
  ASSERT_TRUE(record);
  // The editors give seconds and the record holds half of them: 28800 becomes 14400, and 72000
  // becomes 36000.
  EXPECT_EQ(record->StartTime, 14400u);
  EXPECT_EQ(record->EndTime, 36000u);
  // The start comes from the record being edited, as the kind is unchanged.
  EXPECT_EQ(record->RampStart, 1800u);
  // 60 + 120 + 180: the ramp times are taken over in seconds, not halved.
  EXPECT_EQ(record->RiseTime + record->HoldTime + record->FallTime, 360u);
  EXPECT_EQ(record->WeekDays, 127);
  editors.WholeDay = true;
  EXPECT_EQ(RecordFromEditors(cache, 1, editors)->EndTime, 43200u);
  editors.WholeDay = false;
  editors.EndSeconds = editors.StartSeconds;
  EXPECT_FALSE(RecordFromEditors(cache, 1, editors)) << "empty period";
  editors.EndSeconds = 20 * 3600;
  editors.Kind = 1;
  EXPECT_EQ(RecordFromEditors(cache, 1, editors)->RampStart, 0u)
      << "kind 0 to 1 takes the start before";
  EXPECT_FALSE(RecordFromEditors(cache, 0, editors)) << "a first record of kind 1";
  editors.Kind = 0;
  // Three times 21601 is 64803, just above the 64800 seconds of 18 hours.
  editors.Rise = editors.Hold = editors.Fall = 21601;
  EXPECT_FALSE(RecordFromEditors(cache, 1, editors)) << "ramps beyond 18 hours";
  editors.Rise = editors.Hold = 0;
  editors.Fall = 0;
  editors.Kind = 2;
  // Here the kind-0 record has a hold but neither rise nor fall; the one in cache has ramps of
  // 600. This alone decides whether a nested record may have no hold.
  const std::vector<TDimmerPumpProgram> noRamps = {Record(0, 0, 0, 600, 0), Record(2, 0, 0, 0, 0)};
  EXPECT_FALSE(RecordFromEditors(noRamps, 1, editors)) << "no hold within no ramps";
  EXPECT_TRUE(RecordFromEditors(cache, 1, editors)) << "no hold within ramps";
  const std::vector<TDimmerPumpProgram> fromNested = {Record(0, 0, 600, 600, 600),
                                                      Record(2, 700, 10, 10, 10)};
  editors.Kind = 0;
  // The record's own start of 700 is dropped for 0 + 600 + 600 + 600 = 1800.
  EXPECT_EQ(RecordFromEditors(fromNested, 1, editors)->RampStart, 1800u)
      << "kind 2 to 0 starts where the kind-0 record before ends";
}

}  // namespace
}  // namespace reefdesk::dimmerpumps
