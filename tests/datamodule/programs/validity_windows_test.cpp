// Validity windows of older firmware turned into time conditions, on
// condition tables in memory.
#include <gtest/gtest.h>

#include "program_table_in_memory.h"
#include "relation_fields.h"
#include "validity_windows.h"

namespace reefdesk::test {
namespace {

using programs::TValidityWindow;

// Short name for the free-row mark, so that expected owner lists such as {0, 0, 1, F} read like a
// picture of the table.
constexpr int F = programs::kFreeRowMark;
constexpr int kFreeSlot = programs::kFreeProgramSlot;
// Passed to each conversion and expected back in field 8 of the time condition it creates.
constexpr int kDate = 46000;

// A sensor condition of a programme, or a free row.
std::vector<int> Condition(int program) { return {program, 3, 1, 250, 5, 0, 0}; }
std::vector<int> FreeRow() { return {F, F, 0, 0, 0, 0, 0}; }

// Reads one row through the relation-field accessor rather than from the raw integers, so the
// expectation is written in field numbers and covers how the row is interpreted, not only how it
// is stored.
std::vector<double> Numbered(programs::TProgramRowTable& table, int row) {
  programs::TTableRelationRow condition(table, row);
  std::vector<double> fields;
  for (int number : {0, 1, 6, 7, 8, 9}) fields.push_back(GetRelationField(condition, number));
  return fields;
}

// Only programme 0 gains a row: programme 1 has an empty window and the third slot is free, so its
// window 100 to 200 is ignored. The new condition goes to row 1, directly after programme 0's own,
// and Condition(1) moves down to row 2.
TEST(ValidityWindows, AProgrammeWithAWindowGainsATimeConditionAmongItsRows) {
  TProgramRowsInMemory table({Condition(0), Condition(1), FreeRow(), FreeRow()});
  const std::vector<int> slots{120, 300, kFreeSlot};
  const std::vector<TValidityWindow> windows{{3600, 7200}, {}, {100, 200}};
  EXPECT_TRUE(programs::ConvertValidityWindows(table, slots, windows, kDate));
  EXPECT_EQ(table.Owners(), (std::vector<int>{0, 0, 1, F}));
  EXPECT_EQ(Numbered(table, 1), (std::vector<double>{0, 254, 3600, 7200, kDate, 0x807F}));
  EXPECT_EQ(table.Table[2], Condition(1));
  // The same windows again add nothing.
  const int writes = table.Writes;
  EXPECT_TRUE(programs::ConvertValidityWindows(table, slots, windows, kDate));
  EXPECT_EQ(table.Writes, writes);
}

// The only free row goes to programme 0, so nothing is left for programme 1 and the result is
// false. The first insertion is not rolled back, and programme 1's condition must survive its move
// from row 1 to row 2.
TEST(ValidityWindows, AFullTableStopsTheConversionAndKeepsWhatWasConverted) {
  TProgramRowsInMemory table({Condition(0), Condition(1), FreeRow()});
  const std::vector<int> slots{120, 300};
  const std::vector<TValidityWindow> windows{{3600, 7200}, {0, 100}};
  EXPECT_FALSE(programs::ConvertValidityWindows(table, slots, windows, kDate));
  EXPECT_EQ(table.Owners(), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(table.Table[2], Condition(1));
}

// There are fewer windows than slots here, one for two programmes. The whole table is compared
// because an insertion without a free row could only push out an existing condition.
TEST(ValidityWindows, AProgrammeWithOwnRowsButNoFreeRowOverwritesNothing) {
  TProgramRowsInMemory table({Condition(0), Condition(1)});
  const std::vector<int> slots{120, 300};
  EXPECT_FALSE(
      programs::ConvertValidityWindows(table, slots, std::vector<TValidityWindow>{{1, 2}}, kDate));
  EXPECT_EQ(table.Table, (std::vector<std::vector<int>>{Condition(0), Condition(1)}));
}

// The count is limited to 0 up to the number of programmes: 2000000000 becomes 8, -1 becomes 0,
// and 3 stays 3 with each window running from 0 to 43200. Without the upper limit the first call
// would ask for two billion windows.
TEST(ValidityWindows, TheWindowCountStaysWithinTheProgrammes) {
  EXPECT_EQ(programs::WholeDayWindows(2000000000, 8).size(), 8u);
  EXPECT_EQ(programs::WholeDayWindows(-1, 8).size(), 0u);
  EXPECT_EQ(programs::WholeDayWindows(3, 8), (std::vector<TValidityWindow>(3, {0, 43200})));
}

}  // namespace
}  // namespace reefdesk::test
