// The dimmable-pump programme cache on rows in memory: reading rows as
// trapezoids, the order and compaction of the records, and the rows written
// back.
#include <gtest/gtest.h>

#include "pump_programs.h"

namespace reefdesk::dimmers {
namespace {

// These two values mark a point of a row that is not in use.
constexpr int kFreeTime = 0xFFFF;
constexpr int kFreeLevel = 255;

// Each pair is the time at which a segment ends and the level there. All points are first filled
// as free, so a short list leaves a row whose remaining points read as unused.
TDimmerPumpRow Row(int program, int pump, int kind, std::vector<std::pair<int, int>> points,
                   int weekDays = 0x7F) {
  TDimmerPumpRow row;
  row.Program = program;
  row.Pump = pump;
  row.Kind = kind;
  row.StartTime = 0;
  row.EndTime = 43200;
  row.WeekDays = weekDays;
  row.SegmentEnd.fill(kFreeTime);
  row.Percentage.fill(kFreeLevel);
  for (std::size_t i = 0; i < points.size(); ++i) {
    row.SegmentEnd[i] = points[i].first;
    row.Percentage[i] = points[i].second;
  }
  return row;
}

// Programme, pump and kind of 255 make the row free; its period still has the usual values.
TDimmerPumpRow FreeRow() { return Row(255, 255, 255, {}, 255); }

// Pumps are numbered from 0 and all start active, so a test switches off just the one it needs.
// The unit's own number is its position in the list given to the cache.
TDimmerPumpUnit Unit(int rows, int pumps = 4) {
  TDimmerPumpUnit unit;
  unit.Known = true;
  unit.Pumps = pumps;
  unit.PolledPumps = pumps;
  unit.MinPercentage = 10;
  unit.MaxPercentage = 100;
  unit.Rows = rows;
  unit.PumpActive.assign(static_cast<std::size_t>(pumps), true);
  return unit;
}

// The levels 20 and 80 lie within the limits that Unit sets, and the period and week days cover
// everything. Such a record is valid as long as its pump exists and its times fit.
TDimmerPumpProgram Trapezoid(int program, int pump, int kind, std::uint32_t start,
                             std::uint32_t rise, std::uint32_t hold, std::uint32_t fall,
                             int unit = 0) {
  TDimmerPumpProgram record;
  record.Program = static_cast<std::uint8_t>(program);
  record.Unit = static_cast<std::uint8_t>(unit);
  record.Pump = static_cast<std::uint8_t>(pump);
  record.Kind = static_cast<std::uint8_t>(kind);
  record.BaseLevel = 20;
  record.PeakLevel = 80;
  record.RampStart = start;
  record.RiseTime = rise;
  record.HoldTime = hold;
  record.FallTime = fall;
  record.StartTime = 0;
  record.EndTime = 43200;
  record.WeekDays = 0x7F;
  return record;
}

// Rises from 600 to 1200, holds to 3000 and falls to 3600. The fifth point only extends the base
// level to 7200.
const auto kTrapezoidRow =
    Row(1, 0, 0, {{600, 20}, {1200, 80}, {3000, 80}, {3600, 20}, {7200, 20}});

TEST(PumpProgramRows, ATrapezoidRowAndRowsThatAreNone) {
  const TDimmerPumpProgram trapezoid = ProgramFromRow(kTrapezoidRow, 0, 12);
  EXPECT_EQ(trapezoid.Kind, dpkOwn);
  EXPECT_EQ(trapezoid.RampStart, 600u);
  EXPECT_EQ(trapezoid.RiseTime, 600u);
  EXPECT_EQ(trapezoid.HoldTime, 1800u);
  EXPECT_EQ(trapezoid.FallTime, 600u);
  EXPECT_EQ(trapezoid.BaseLevel, 20);
  EXPECT_EQ(trapezoid.PeakLevel, 80);
  // The row as read stays with the record, which lets rows that are no trapezoid be written back
  // unchanged.
  EXPECT_EQ(trapezoid.ReadRow, kTrapezoidRow);

  // Each row breaks one condition: the fall ends at 30 instead of the base of 20, the hold drops
  // from 80 to 70, the fifth point is absent, or the times do not ascend.
  const TDimmerPumpRow notTrapezoids[] = {
      Row(1, 0, 0, {{600, 20}, {1200, 80}, {3000, 80}, {3600, 30}, {7200, 20}}),
      Row(1, 0, 0, {{600, 20}, {1200, 80}, {3000, 70}, {3600, 20}, {7200, 20}}),
      Row(1, 0, 0, {{600, 20}, {1200, 80}, {3000, 80}, {3600, 20}}),  // four points of 12
      Row(1, 0, 0, {{3600, 20}, {1200, 80}, {3000, 80}, {600, 20}, {7200, 20}}),  // backwards
  };
  for (const TDimmerPumpRow& row : notTrapezoids) {
    const TDimmerPumpProgram record = ProgramFromRow(row, 0, 12);
    EXPECT_EQ(record.Kind, dpkNotTrapezoid);
    EXPECT_EQ(record.BaseLevel, 255);
    EXPECT_EQ(record.RampStart, kNoPumpTime);
    EXPECT_EQ(record.HoldTime, kNoPumpTime);
  }
}

// The cache works on these very vectors, so tests change Units and Records directly and the cache
// sees it at the next call. Cache must stay declared last, since members are built in order and it
// takes the other two.
class PumpProgramCache : public ::testing::Test {
 protected:
  std::vector<TDimmerPumpUnit> Units{Unit(4), Unit(4)};
  std::vector<TDimmerPumpProgram> Records = std::vector<TDimmerPumpProgram>(8);
  TDimmerPumpProgramCache Cache{Records, Units};
};

TEST_F(PumpProgramCache, TwoOwnTrapezoidsFollowEachOther) {
  const TDimmerPumpProgram a = Trapezoid(1, 0, dpkOwn, 600, 600, 1800, 600);
  const TDimmerPumpProgram b = Trapezoid(1, 1, dpkOwn, 0, 300, 600, 300);
  EXPECT_EQ(Cache.Insert(&a, -1), 0);
  EXPECT_EQ(Cache.Insert(&b, -1), 0) << "an earlier start goes first";
  // The return value is the number of records left. The second start moves from 600 to 1200,
  // because the first runs for 300 + 600 + 300 from 0.
  EXPECT_EQ(Cache.Compact(), 2);
  EXPECT_EQ(Records[0].RampStart, 0u) << "the first of a programme keeps its start";
  EXPECT_EQ(Records[1].RampStart, 1200u) << "the second starts where the first ends";
}

TEST_F(PumpProgramCache, ANestedTrapezoidTakesTheRampsInTheHold) {
  const TDimmerPumpProgram outer = Trapezoid(2, 0, dpkOwn, 100, 300, 3000, 300);
  TDimmerPumpProgram nested = Trapezoid(2, 1, dpkNested, 0, 0, 1000, 0);
  Cache.Insert(&outer, -1);
  // Insert sorts by start. Left at 0, the nested record would go before the outer one and be the
  // first of its programme, with nothing to nest in.
  nested.RampStart = 400;  // after the outer one's start
  Cache.Insert(&nested, -1);
  Cache.Compact();
  // The outer hold of 3000 less the nested hold of 1000 leaves 2000, shared equally between rise
  // and fall.
  EXPECT_EQ(Records[1].RiseTime, 1000u);
  EXPECT_EQ(Records[1].FallTime, 1000u);
  EXPECT_EQ(Records[1].HoldTime, 1000u);
  EXPECT_EQ(Records[1].RampStart, 400u) << "the previous start + its rise";

  // Without ramps around it: half-way into the hold.
  Records[0].RiseTime = Records[0].FallTime = 0;
  // The 2000 left over is now waiting time instead of ramps: half of it, 1000, passes before the
  // nested record starts.
  Cache.Compact();
  EXPECT_EQ(Records[1].RiseTime, 0u);
  EXPECT_EQ(Records[1].FallTime, 0u);
  EXPECT_EQ(Records[1].RampStart, 100u + 1000u);
}

TEST_F(PumpProgramCache, ParallelTakesThePreviousShapeAndAFirstRecordBecomesOwn) {
  const TDimmerPumpProgram a = Trapezoid(3, 0, dpkOwn, 50, 100, 200, 300);
  TDimmerPumpProgram b = Trapezoid(3, 1, dpkParallel, 60, 1, 1, 1);
  const TDimmerPumpProgram c = Trapezoid(4, 2, dpkNested, 70, 10, 10, 10);
  Cache.Insert(&a, -1);
  Cache.Insert(&b, -1);
  Cache.Insert(&c, -1);
  Cache.Compact();
  EXPECT_EQ(Records[1].RampStart, 50u);
  // Equal starts and ends, both 650, show that the three lengths of 1 were replaced by those of
  // the record before.
  EXPECT_EQ(Records[1].End(), Records[0].End());
  EXPECT_EQ(Records[2].Kind, dpkOwn);
  // A first record that Compact has to turn into an own one starts at 0, and its former 70 is
  // dropped. Delete differs: it passes on the start of the record it removes.
  EXPECT_EQ(Records[2].RampStart, 0u);
}

TEST_F(PumpProgramCache, ValidityAndRefusals) {
  TDimmerPumpProgram record = Trapezoid(1, 0, dpkOwn, 0, 10, 10, 10);
  EXPECT_TRUE(Cache.IsValid(record));
  record.WeekDays = 0x3F;
  EXPECT_FALSE(Cache.IsValid(record)) << "not every day";
  EXPECT_EQ(Cache.Insert(&record, -1), kNoPumpProgramIndex);
  record = Trapezoid(1, 4, dpkOwn, 0, 10, 10, 10);
  EXPECT_FALSE(Cache.IsValid(record)) << "no pump 4";
  // 60000 + 3000 + 2000 + 536 = 65536, one more than 16 bits hold; with a fall of 535 the end is
  // 65535 and is accepted. The end may lie beyond the record's EndTime of 43200.
  record = Trapezoid(1, 0, dpkOwn, 60000, 3000, 2000, 536);
  EXPECT_FALSE(Cache.IsValid(record)) << "ends at 65536";
  record.FallTime = 535;
  EXPECT_TRUE(Cache.IsValid(record));
  record.BaseLevel = 9;
  EXPECT_FALSE(Cache.IsValid(record)) << "below the unit's minimum";
  // The same record becomes valid because the limits are read from the unit at each call.
  Units[0].MinPercentage = 0;  // hardware revision 1
  EXPECT_TRUE(Cache.IsValid(record));
  Units[0].Known = false;
  EXPECT_FALSE(Cache.IsValid(record));
  EXPECT_EQ(Cache.Insert(nullptr, -1), kNoPumpProgramIndex);
}

TEST_F(PumpProgramCache, AFullCacheRefusesAnInsertButTakesAReplacement) {
  for (int i = 0; i < Cache.Size(); ++i) {
    // Puts four records on each of the two units, which fills all their rows. Equal starts and
    // rising programme numbers make each record land at index i.
    const TDimmerPumpProgram record = Trapezoid(i, i % 4, dpkOwn, 0, 10, 10, 10, i / 4);
    ASSERT_EQ(Cache.Insert(&record, -1), i);
  }
  const TDimmerPumpProgram more = Trapezoid(0, 0, dpkOwn, 5, 10, 10, 10);
  EXPECT_EQ(Cache.Insert(&more, -1), kNoPumpProgramIndex);
  // An index of 0 or more replaces that record in place, so it needs no free slot. The new record
  // belongs to programme 0 and yet stays at index 3.
  EXPECT_EQ(Cache.Insert(&more, 3), 3);
  EXPECT_EQ(Records[3].RampStart, 5u);
  EXPECT_EQ(Cache.Insert(&more, 8), kNoPumpProgramIndex);
  // -1 counts all programmes. Programme 3 has lost its only record to programme 0, which now has
  // two; 8 is no programme number and gives 255.
  EXPECT_EQ(Cache.Count(-1), 8);
  EXPECT_EQ(Cache.Count(3), 0);
  EXPECT_EQ(Cache.Count(0), 2);
  EXPECT_EQ(Cache.Count(8), 255);
}

TEST_F(PumpProgramCache, DeletingTheFirstOwnRecordHandsOnItsStart) {
  const TDimmerPumpProgram a = Trapezoid(1, 0, dpkOwn, 500, 100, 100, 100);
  const TDimmerPumpProgram b = Trapezoid(1, 1, dpkParallel, 500, 0, 0, 0);
  const TDimmerPumpProgram c = Trapezoid(2, 2, dpkOwn, 0, 100, 100, 100);
  Cache.Insert(&a, -1);
  Cache.Insert(&b, -1);
  Cache.Insert(&c, -1);
  // Gives the parallel record the shape of the first before that one is deleted.
  Cache.Compact();
  EXPECT_EQ(Cache.Delete(0, false), 1);
  EXPECT_EQ(Records[0].Pump, 1);
  // A parallel record cannot lead a programme, so the new first one becomes an own trapezoid at
  // the old start of 500.
  EXPECT_EQ(Records[0].Kind, dpkOwn);
  EXPECT_EQ(Records[0].RampStart, 500u);
  EXPECT_EQ(Cache.Find(2), 1);
  EXPECT_EQ(Cache.Delete(1, true), 1);
  EXPECT_EQ(Cache.Find(2), 255);
  EXPECT_EQ(Cache.Count(-1), 1);
  EXPECT_EQ(Cache.Delete(8, false), 0);
  EXPECT_EQ(Cache.Delete(-1, false), 0);
  EXPECT_EQ(Cache.Get(8), nullptr);
  // Slot 7 is free but within the cache, so it still gives a record; only an index outside gives
  // null.
  EXPECT_NE(Cache.Get(7), nullptr);
}

TEST_F(PumpProgramCache, RunningCheckAndFreeRowsOfEachUnit) {
  const TDimmerPumpProgram a = Trapezoid(1, 0, dpkOwn, 0, 100, 100, 100, 0);
  const TDimmerPumpProgram b = Trapezoid(1, 2, dpkOwn, 0, 100, 100, 100, 1);
  Cache.Insert(&a, -1);
  Cache.Insert(&b, -1);
  // Programme 1 runs on both units, so the answer needs the pumps of both.
  EXPECT_EQ(Cache.IsRunning(1), 1);
  EXPECT_EQ(Cache.IsRunning(5), 1) << "no records";
  EXPECT_EQ(Cache.IsRunning(8), -2);
  EXPECT_EQ(Cache.Check(1), 1);
  Units[1].PumpActive[2] = false;
  // One inactive pump is enough to make the whole programme count as not running.
  EXPECT_EQ(Cache.IsRunning(1), 0);
  EXPECT_EQ(Cache.Check(1), 0);
  Units[1].PumpActive[2] = true;
  // The pump is active again, so it is the week days alone that fail the check.
  Records[1].WeekDays = 1;
  EXPECT_EQ(Cache.Check(1), 0);
  EXPECT_EQ(Cache.CountFreeSlots(0), 3);
  EXPECT_EQ(Cache.CountFreeSlots(1), 3) << "only the unit's own records";
  EXPECT_EQ(Cache.CountFreeSlots(2), -1);
  EXPECT_TRUE(Cache.SetPeriod(100, 200, 1));
  EXPECT_EQ(Records[1].EndTime, 200u);
  // Programme 3 has no records whose period could be set.
  EXPECT_FALSE(Cache.SetPeriod(100, 200, 3));
}

TEST_F(PumpProgramCache, BuildKeepsRowsThePageCannotEditAndWritesThemBackAsRead) {
  const TDimmerPumpRow twelvePoints = [] {
    TDimmerPumpRow row = Row(0, 0, 1, {});
    // Twelve points fill the row at 60 to 720, so it cannot be read as a trapezoid of five.
    for (int i = 0; i < 12; ++i) {
      row.SegmentEnd[static_cast<std::size_t>(i)] = (i + 1) * 60;
      row.Percentage[static_cast<std::size_t>(i)] = 30 + i;
    }
    return row;
  }();
  const TDimmerPumpRow notEveryDay =
      Row(2, 1, 0, {{0, 20}, {100, 80}, {200, 80}, {300, 20}, {400, 20}}, 0x1F);
  // The outer list goes by unit, the inner one by row. The last row names a pump that its unit
  // does not have, so three records are read and not four.
  const std::vector<std::vector<TDimmerPumpRow>> rows = {
      {twelvePoints, kTrapezoidRow, FreeRow(), notEveryDay},
      {FreeRow(), FreeRow(), FreeRow(), Row(7, 9, 0, {})}};  // pump 9: a free row
  Cache.Build(rows);
  EXPECT_EQ(Cache.Count(-1), 3);
  EXPECT_EQ(Records[0].Kind, dpkNotTrapezoid);
  EXPECT_EQ(Records[2].Program, 2);

  // The page adds a trapezoid on the second unit and an unconfirmed kind-4
  // placeholder, which is dropped.
  TDimmerPumpProgram added = Trapezoid(1, 3, dpkOwn, 3600, 100, 100, 100, 1);
  ASSERT_NE(Cache.Insert(&added, -1), kNoPumpProgramIndex);
  TDimmerPumpProgram placeholder;
  placeholder.Program = 3;
  placeholder.Unit = 0;
  placeholder.Pump = 2;
  // Has the same kind as the twelve-point record but was never read from a row, so there is
  // nothing to write back for it.
  placeholder.Kind = dpkNotTrapezoid;
  ASSERT_NE(Cache.Insert(&placeholder, -1), kNoPumpProgramIndex);
  Cache.Compact();

  const TDimmerPumpWrite write = WriteDimmerPumpRows(Records, Units, rows);
  EXPECT_EQ(write.Unwritten, 0);
  ASSERT_EQ(write.Rows.size(), 2u);
  EXPECT_EQ(write.Rows[0][0], twelvePoints);
  // Programme 1 ends with its last own trapezoid: 600 + 1800 + 600 + 600
  // after the second one, which starts at 3600.
  TDimmerPumpRow expected = kTrapezoidRow;
  // The base level after the fall now lasts until the end of the programme, which is the end of
  // the added trapezoid: 3600 + 3 x 100 = 3900.
  expected.SegmentEnd[4] = 3900;
  EXPECT_EQ(write.Rows[0][1], expected);
  // Records are written to the unit's rows without holes: this one moves from row 3 to row 2, and
  // its old place is cleared below.
  EXPECT_EQ(write.Rows[0][2], notEveryDay);
  EXPECT_EQ(write.Rows[0][3], ClearedRow(notEveryDay, 12));
  EXPECT_EQ(write.Rows[1][0].Program, 1);
  EXPECT_EQ(write.Rows[1][0].SegmentEnd[0], 3600);
  EXPECT_EQ(write.Rows[1][0].SegmentEnd[3], 3900);
  // The last trapezoid of the programme has nothing after it, so its fifth point falls on the same
  // time as the fourth.
  EXPECT_EQ(write.Rows[1][0].SegmentEnd[4], 3900);
  EXPECT_EQ(write.Rows[1][0].Percentage[4], 20);
  EXPECT_EQ(write.Rows[1][0].Percentage[5], 255);
  EXPECT_EQ(write.Rows[1][1], ClearedRow(FreeRow(), 12));
  EXPECT_EQ(Cache.Count(3), 0) << "the placeholder is gone";
}

TEST_F(PumpProgramCache, ARecordWithoutAFreeRowIsCounted) {
  // The cache itself still has eight slots and takes both records; it is the unit's single row
  // that runs out when they are written.
  Units[0].Rows = 1;
  const std::vector<std::vector<TDimmerPumpRow>> rows = {{FreeRow()}, {}};
  const TDimmerPumpProgram a = Trapezoid(1, 0, dpkOwn, 0, 10, 10, 10);
  const TDimmerPumpProgram b = Trapezoid(1, 1, dpkOwn, 0, 10, 10, 10);
  Cache.Insert(&a, -1);
  Cache.Insert(&b, -1);
  const TDimmerPumpWrite write = WriteDimmerPumpRows(Records, Units, rows);
  EXPECT_EQ(write.Unwritten, 1);
  // Rows are given out in the order of the cache, so it is the later record that stays unwritten.
  EXPECT_EQ(write.Rows[0][0].Pump, Records[0].Pump) << "the first in the cache";
}

}  // namespace
}  // namespace reefdesk::dimmers
