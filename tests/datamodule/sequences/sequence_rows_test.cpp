// The sequence rows on tables in memory: locating, inserting, deleting and
// moving steps with their prefix rows, and the results that are never rows.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "sequence_rows.h"

namespace reefdesk::test {
namespace {

using namespace sequences;

using TRow = std::array<int, kSequenceFields>;
// Used both as the sequence number of a free row and, as TRow{F}, for a free row whose other
// fields are zero.
constexpr int F = kFreeSequence;

// A table in memory that also records how it was written: changes made one at a time, delayed
// writes completed and names cleared. The tests can thus check the number of transfers as well as
// the contents.
class TSequencesInMemory final : public TSequenceTable {
 public:
  explicit TSequencesInMemory(std::vector<TRow> rows) : Table(std::move(rows)) {}
  int Rows() override { return static_cast<int>(Table.size()); }
  // at() throws on a bad index, so a special result used as a row by mistake fails the test
  // instead of reading foreign memory.
  int Get(int row, TSequenceField field) override { return Table.at(row).at(field); }
  void Set(int row, TSequenceField field, int value) override {
    Table.at(row).at(field) = value;
    // Changes between BeginDelayedWrite and EndDelayedWrite are not counted here; together they
    // make up the single delayed write.
    if (!Delayed) ++WritesAtOnce;
  }
  void BeginDelayedWrite() override { Delayed = true; }
  void EndDelayedWrite() override {
    Delayed = false;
    ++DelayedWrites;
  }
  void ClearName(int sequence) override { ClearedNames.push_back(sequence); }

  // The used rows in full, the free ones by their mark alone: freeing a row
  // leaves its other fields as they were.
  std::vector<TRow> Used() const {
    // TRow{F} fills the remaining fields with zero. A freed row {F, 3, 1, 250, 0} and an untouched
    // one therefore compare equal.
    std::vector<TRow> used;
    for (const TRow& row : Table) used.push_back(row[sfSequence] == F ? TRow{F} : row);
    return used;
  }

  // The owner of each row, free ones included, which is enough where only the order of the rows
  // matters.
  std::vector<int> Sequences() const {
    std::vector<int> sequences;
    for (const TRow& row : Table) sequences.push_back(row[sfSequence]);
    return sequences;
  }

  std::vector<TRow> Table;
  bool Delayed = false;
  int WritesAtOnce = 0;
  int DelayedWrites = 0;
  std::vector<int> ClearedNames;
};

TRow Wait(int sequence, int seconds) { return {sequence, skWait, 0, 0, seconds}; }
TRow Output(int sequence, int unit) { return {sequence, skPowerOutput, unit, 3, 1}; }
// The prefix row of a step. It has the mode of an ordinary wait and differs by the 1 in device and
// element; it belongs to the row after it, and both count as one step.
TRow LongestWait(int sequence, int seconds) { return {sequence, skWait, 1, 1, seconds}; }
TRow Sensor(int sequence, int entry) { return {sequence, skSensorCondition, entry, 2, 250}; }
TRow Free() { return {F, 0, 0, 0, 0}; }

// Rows works on the two members above it, so they must be declared first: members are constructed
// in the order of their declaration.
struct TSequences {
  explicit TSequences(std::vector<TRow> rows) : Table(std::move(rows)), Rows(Table, Selection) {}
  TSequencesInMemory Table;
  TSequenceSelection Selection;
  TSequenceRows Rows;
};

// The new row goes directly after the selected step, at row 2. Sequence 2 moves from row 2 to row
// 3 and uses up one of the two free rows.
TEST(SequenceRows, InsertingAfterTheSelectedStepMovesTheNextSequenceDown) {
  TSequences s({Output(1, 0), Output(1, 1), Output(2, 0), Free(), Free()});
  s.Rows.Select(1);
  s.Rows.SelectStep(1);
  ASSERT_EQ(s.Selection.StepRow, 1);
  // The four arrays run in parallel, with one entry in each for every row to insert.
  const int modes[] = {skWait};
  const int devices[] = {0};
  const int elements[] = {0};
  const double values[] = {30};
  EXPECT_EQ(s.Rows.InsertStep(1, {modes, devices, elements, values}), 2);
  EXPECT_EQ(s.Table.Sequences(), (std::vector<int>{1, 1, 1, 2, F}));
  EXPECT_EQ(s.Table.Table[2], Wait(1, 30));
  EXPECT_EQ(s.Table.Table[3], Output(2, 0));
}

// Sequence 1 has no rows yet, so selecting it gives step row -1. Its first step goes to row 1,
// between sequences 0 and 2, which keeps the table ordered by sequence.
TEST(SequenceRows, WithoutASelectedStepANewStepGoesToItsSequencesPlace) {
  TSequences s({Output(0, 0), Output(2, 1), Free(), Free()});
  s.Rows.Select(1);
  ASSERT_EQ(s.Selection.StepRow, -1);
  const int modes[] = {skPowerOutput};
  const int devices[] = {-1};  // taken as a byte
  const int elements[] = {4};
  const double values[] = {1};
  EXPECT_EQ(s.Rows.InsertStep(1, {modes, devices, elements, values}), 1);
  EXPECT_EQ(s.Table.Table[1], (TRow{1, skPowerOutput, 255, 4, 1}));
  EXPECT_EQ(s.Table.Sequences(), (std::vector<int>{0, 1, 2, F}));
}

// Step 1 covers rows 1 and 2, the prefix and its condition, and both must go. The same first
// argument removes two rows here and a single one in the next test, so the prefix is found by
// DeleteStep itself.
TEST(SequenceRows, AStepWithALongestWaitIsDeletedWholeInOneDelayedWrite) {
  TSequences s({Wait(0, 10), LongestWait(0, 300), Sensor(0, 3), Output(0, 1), Wait(1, 5), Free()});
  s.Rows.Select(0);
  s.Rows.SelectStep(1);
  ASSERT_EQ(s.Selection.StepRow, 1);
  EXPECT_EQ(s.Rows.StepExtraRows(1), 1);
  EXPECT_TRUE(s.Rows.DeleteStep(1, false));
  EXPECT_EQ(s.Table.Used(),
            (std::vector<TRow>{Wait(0, 10), Output(0, 1), Wait(1, 5), {F}, {F}, {F}}));
  // All shifting and freeing has to happen inside the delayed write; one change outside it would
  // already be counted here.
  EXPECT_EQ(s.Table.WritesAtOnce, 0);
  EXPECT_EQ(s.Table.DelayedWrites, 1);
  EXPECT_TRUE(s.Table.ClearedNames.empty());
}

// Wait(3, 5) is the only row of sequence 3, so deleting it leaves the sequence empty. The second
// argument decides whether its name is then cleared.
TEST(SequenceRows, DeletingTheLastStepClearsTheNameUnlessKept) {
  for (const bool keep : {false, true}) {
    TSequences s({Output(0, 0), Wait(3, 5), Free()});
    s.Rows.Select(3);
    EXPECT_TRUE(s.Rows.DeleteStep(1, keep));
    EXPECT_EQ(s.Table.Sequences(), (std::vector<int>{0, F, F}));
    EXPECT_EQ(s.Table.ClearedNames, keep ? std::vector<int>{} : std::vector<int>{3}) << keep;
  }
}

// Sequence 4 has no rows, so there is no step to delete. The result is false, and not even an
// empty delayed write is started.
TEST(SequenceRows, NothingIsDeletedWithoutASelectedStep) {
  TSequences s({Output(0, 0), Free()});
  s.Rows.Select(4);
  EXPECT_FALSE(s.Rows.DeleteStep(1, false));
  EXPECT_EQ(s.Table.DelayedWrites, 0);
}

// Moving one step can shift another by a different number of rows: the output goes from row 0 to
// row 2, because the step it passes has two rows, which must stay together and in order.
TEST(SequenceRows, AStepMovesPastOneWithAPrefixRow) {
  TSequences s({Output(0, 0), LongestWait(0, 300), Sensor(0, 3), Wait(1, 5), Free()});
  s.Rows.Select(0);
  s.Rows.MoveStep(1);
  EXPECT_EQ(s.Table.Table, (std::vector<TRow>{LongestWait(0, 300), Sensor(0, 3), Output(0, 0),
                                              Wait(1, 5), Free()}));
  // The selected step number stays: it now names the step that took the place.
  EXPECT_EQ(s.Selection.Step, 0);
  EXPECT_EQ(s.Selection.StepRow, 0);
  // And back.
  s.Rows.MoveStep(1);
  EXPECT_EQ(s.Table.Table, (std::vector<TRow>{Output(0, 0), LongestWait(0, 300), Sensor(0, 3),
                                              Wait(1, 5), Free()}));
}

// The next row belongs to sequence 1, so the move is dropped. Otherwise the two steps would stand
// among the rows of the wrong sequence.
TEST(SequenceRows, AStepIsNotMovedIntoAnotherSequence) {
  TSequences s({Output(0, 0), Wait(1, 5), Free()});
  s.Rows.Select(0);
  s.Rows.MoveStep(1);
  EXPECT_EQ(s.Table.Table, (std::vector<TRow>{Output(0, 0), Wait(1, 5), Free()}));
}

// Used rows keep their order as they close the gaps. Afterwards the first free row is 3, and
// sequence 1, which has no rows, would be inserted at row 2, before sequence 2.
TEST(SequenceRows, FreeRowsAreClosedUpInOrder) {
  TSequences s({Free(), Output(0, 0), Free(), Wait(0, 5), Output(2, 1)});
  s.Rows.Compact();
  EXPECT_EQ(s.Table.Used(), (std::vector<TRow>{Output(0, 0), Wait(0, 5), Output(2, 1), {F}, {F}}));
  EXPECT_EQ(s.Rows.FindFreeRow(), 3);
  EXPECT_EQ(s.Rows.FindInsertRow(1), 2);
  EXPECT_EQ(s.Rows.FindFirstRow(2), 2);
}

// The searches have different ways to say that there is no row, and a caller must test for the
// right one before using a result as an index.
TEST(SequenceRows, ResultsThatAreNeverRows) {
  TSequences s({Output(0, 0), Output(0, 1)});
  EXPECT_EQ(s.Rows.FindFirstRow(1), kBadPosition);
  EXPECT_EQ(s.Rows.FindInsertRow(1), kBadPosition);
  // In a full table this is the number of rows, one past the last, and not kBadPosition.
  EXPECT_EQ(s.Rows.FindFreeRow(), 2);
  EXPECT_EQ(s.Rows.StepExtraRows(kBadPosition), kNoRows);
  s.Rows.Select(1);
  EXPECT_EQ(s.Rows.StepRow(0), kNoRows);
  EXPECT_EQ(s.Rows.CountExtraRows(), kNoRows);
  EXPECT_EQ(s.Rows.RowCount(), 0);
  EXPECT_EQ(s.Rows.MakeRoom(1), kBadPosition);  // no step selected
  s.Rows.Select(0);
  // A step beyond the end of an existing sequence gives -1, while a sequence without rows gave
  // kNoRows above.
  EXPECT_EQ(s.Rows.StepRow(5), -1);  // beyond its steps
  // A full table: no place for another sequence, no room after a step,
  // nothing moved.
  const int modes[] = {skWait};
  const int devices[] = {0};
  const int elements[] = {0};
  const double values[] = {1};
  // Clears the step selection, so that the insertion has to look for the place of sequence 1 and
  // finds none in a full table.
  s.Rows.SelectStep(-1);
  EXPECT_EQ(s.Rows.InsertStep(1, {modes, devices, elements, values}), kBadPosition);
  // With a step selected the place is known and only the space is missing, hence kNoRoom and not
  // kBadPosition.
  s.Rows.SelectStep(0);
  EXPECT_EQ(s.Rows.InsertStep(0, {modes, devices, elements, values}), kNoRoom);
  EXPECT_EQ(s.Table.Table, (std::vector<TRow>{Output(0, 0), Output(0, 1)}));
  // The free mark is no sequence.
  EXPECT_EQ(s.Rows.InsertStep(F, {modes, devices, elements, values}), kBadPosition);
}

// Row numbers above 127 would turn negative in a signed byte and look like a missing row. Step 149
// must be found at row 149 and the insertion must return 150.
TEST(SequenceRows, RowsBeyondASignedByteStayRows) {
  std::vector<TRow> rows(150, Output(0, 0));
  rows.resize(200, Free());
  TSequences s(rows);
  s.Rows.Select(0);
  s.Rows.SelectStep(149);
  EXPECT_EQ(s.Selection.StepRow, 149);
  const int modes[] = {skWait};
  const int devices[] = {0};
  const int elements[] = {0};
  const double values[] = {60};
  EXPECT_EQ(s.Rows.InsertStep(0, {modes, devices, elements, values}), 150);
  EXPECT_EQ(s.Table.Table[150], Wait(0, 60));
  EXPECT_EQ(s.Rows.RowCount(), 151);
}

// The callback knows sensor entry 3 and any dimmer pump. It would answer false for a wait, so the
// true for row 0 shows that waits are valid without asking it.
TEST(SequenceRows, StepsAreValidByTheirUnits) {
  TSequences s({Wait(0, 5),
                Output(0, 2),
                Sensor(0, 3),
                Sensor(0, 4),
                {0, 4, 1, 0, 0},
                {0, skDimmerPump, 1, 0, 0},
                Free()});
  const auto available = [](TStepKind kind, int entry) {
    return kind == skSensorCondition ? entry == 3 : kind == skDimmerPump;
  };
  // In row order: the output is unavailable, sensor 3 is available and sensor 4 is not, mode 4 is
  // refused by the callback and the dimmer pump is accepted.
  const std::vector<bool> expected{true, false, true, false, false, true};
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(s.Rows.IsStepValid(row, available), expected[static_cast<std::size_t>(row)]) << row;
  }
  // Gives the free row a mode that is no step kind. The two calls after it use the indexes just
  // outside the table of seven rows.
  s.Table.Table[6][sfMode] = 255;
  EXPECT_FALSE(s.Rows.IsStepValid(6, available));
  EXPECT_FALSE(s.Rows.IsStepValid(-1, available));
  EXPECT_FALSE(s.Rows.IsStepValid(7, available));
}

}  // namespace
}  // namespace reefdesk::test
