// The row operations of the complex-programme tables on tables in memory.
#include <gtest/gtest.h>

#include "complex_program_rows.h"
#include "program_table_in_memory.h"

namespace reefdesk::test {
namespace {

using programs::TComplexProgramRows;

constexpr int kPrograms = 8;
constexpr int F = programs::kFreeRowMark;

// Rows {owner, tag}: the tag shows where each row went.
std::vector<std::vector<int>> Rows(std::initializer_list<int> owners) {
  std::vector<std::vector<int>> rows;
  int tag = 10;
  // Only owned rows use up a tag: owners 1, 4, F give {1, 10}, {4, 11}, {F, F}.
  for (int owner : owners) rows.push_back({owner, owner == F ? F : tag++});
  return rows;
}

// Result is the index of the first new row, or -1 when the insert is refused. Keep says whether
// the programme's present rows stay or are replaced. Before refers to an array that lives only as
// long as the test's local case table, so a case must not be copied out to outlive it.
struct TInsertCase {
  const char* Name;
  std::initializer_list<int> Before;
  int Program;
  int Count;
  bool Keep;
  int Result;
  std::vector<int> OwnersAfter;
};

TEST(ComplexProgramRows, Insert) {
  // Owners stay in rising order with the free rows last. When replacing, the programme's own rows
  // count as room: in {1, 3, 4, F} one own and one free row make up the two asked. Kept rows give
  // no room, so {1, 3, 4} refuses even one more.
  const TInsertCase cases[] = {
      {"two rows between 1 and 4", {1, 1, 4, F, F}, 3, 2, false, 2, {1, 1, 3, 3, 4}},
      {"before every row", {2, 3, F}, 0, 1, true, 0, {0, 2, 3}},
      {"at the end", {0, 1, F, F}, 5, 1, true, 2, {0, 1, 5, F}},
      {"own rows replaced", {1, 3, 4, F}, 3, 2, false, 1, {1, 3, 3, 4}},
      {"kept rows stay", {1, 3, 4, F}, 3, 1, true, 2, {1, 3, 3, 4}},
      {"no free row", {1, 1, 4}, 3, 1, true, -1, {1, 1, 4}},
      {"fewer free rows than asked", {1, 4, F}, 3, 2, true, -1, {1, 4, F}},
      {"own rows do not count when kept", {1, 3, 4}, 3, 1, true, -1, {1, 3, 4}},
      {"no rows asked", {1, F}, 3, 0, true, -1, {1, F}},
  };
  for (const TInsertCase& c : cases) {
    TProgramRowsInMemory table(Rows(c.Before));
    TComplexProgramRows rows(table, kPrograms, {});
    EXPECT_EQ(rows.Insert(c.Program, c.Count, c.Keep), c.Result) << c.Name;
    EXPECT_EQ(table.Owners(), c.OwnersAfter) << c.Name;
    if (c.Result < 0) {
      // A refusal has to be decided before the first write, or the table could be left half moved.
      EXPECT_EQ(table.Writes, 0) << c.Name;
    }
  }
}

TEST(ComplexProgramRows, InsertedRowsKeepWhatTheMoveLeftAndTheRowsAfterMoveWhole) {
  TProgramRowsInMemory table(Rows({1, 1, 4, F, F}));
  TComplexProgramRows rows(table, kPrograms, {});
  ASSERT_EQ(rows.Insert(3, 2, false), 2);
  // Old row 2 moves to row 4, and rows 2 and 3 then get only the new owner. Row 2 still shows tag
  // 12 and row 3 the free mark, so the caller has to fill in the remaining fields.
  EXPECT_EQ(table.Table,
            (std::vector<std::vector<int>>{{1, 10}, {1, 11}, {3, 12}, {3, F}, {4, 12}}));
}

// ProgramOrRow is a row index when Single is set and a programme number otherwise.
struct TDeleteCase {
  const char* Name;
  std::initializer_list<int> Before;
  int ProgramOrRow;
  bool Single;
  std::vector<std::vector<int>> After;
};

TEST(ComplexProgramRows, Delete) {
  const TDeleteCase cases[] = {
      {"the last programme's rows freed at the end",
       {1, 1, 4, 4, F},
       4,
       false,
       {{1, 10}, {1, 11}, {F, F}, {F, F}, {F, F}}},
      {"a programme in the middle",
       {0, 1, 1, 2, F},
       1,
       false,
       {{0, 10}, {2, 13}, {F, F}, {F, F}, {F, F}}},
      {"a programme without rows", {0, 2, F}, 1, false, {{0, 10}, {2, 11}, {F, F}}},
      {"one row", {0, 1, 2, F}, 1, true, {{0, 10}, {2, 12}, {F, F}, {F, F}}},
      {"the last row", {0, 1}, 1, true, {{0, 10}, {F, F}}},
      {"a row outside the table", {0, 1}, 2, true, {{0, 10}, {1, 11}}},
      {"a row below it", {0, 1}, -1, true, {{0, 10}, {1, 11}}},
  };
  for (const TDeleteCase& c : cases) {
    TProgramRowsInMemory table(Rows(c.Before));
    TComplexProgramRows rows(table, kPrograms, {});
    if (c.Single) {
      rows.DeleteRow(c.ProgramOrRow);
    } else {
      rows.DeleteProgram(c.ProgramOrRow);
    }
    EXPECT_EQ(table.Table, c.After) << c.Name;
  }
}

TEST(ComplexProgramRows, CountsOwnRowsAndFreeRows) {
  TProgramRowsInMemory table(Rows({1, 1, 4, F, 9}));
  TComplexProgramRows rows(table, kPrograms, {});
  // Two own rows, the marked free row and the row of owner 9, which is free because kPrograms is
  // 8, make 4.
  EXPECT_EQ(rows.Count(1), 4);
  EXPECT_EQ(rows.Count(3), 2);
  EXPECT_EQ(rows.Count(-1), 2);  // the free rows alone
  EXPECT_TRUE(rows.IsFree(4));   // an owner beyond the programmes
}

// Dimmer rows of complex programmes (kind 1) and of function keys (kind 0)
// for dimmable lights (model 5) and pumps (model 7) share one table; an
// insert that keeps a programme's rows can leave them apart.
constexpr int kProgram = 1 << 6;
// The kind sits from bit 6 up and the index in the low six bits, so programme 1 is stored as 65.
// The kind has to be taken off before comparing with kPrograms, or such a row would count as free.
constexpr int kKey = 0 << 6;
constexpr int kLights = 5;
constexpr int kPumps = 7;

std::vector<std::vector<int>> DimmerRows() {
  return {{kProgram | 0, kLights, 0x01, 40},
          {kKey | 0, kLights, 0x02, 50},
          {kProgram | 0, kLights, 0x03, 60},
          {kProgram | 0, kPumps, 0x10, 70},
          {kProgram | 1, kLights, 0x04, 80},
          {F, F, 0, 0},
          {F, F, 0, 0}};
}

TEST(ComplexProgramRows, InterleavedDimmerRowsOfOneOwnerAreDeletedAlone) {
  TProgramRowsInMemory table(DimmerRows());
  TComplexProgramRows rows(table, kPrograms, {1, kLights});
  // Rows 0 and 2 match kind 1 and model 5; row 1 belongs to a key and row 3 to the pumps. The two
  // free rows bring Count to 4.
  EXPECT_EQ(rows.OwnRows(0), 2);
  EXPECT_EQ(rows.Count(0), 4);
  rows.DeleteProgram(0);
  EXPECT_EQ(table.Table, (std::vector<std::vector<int>>{{kKey | 0, kLights, 0x02, 50},
                                                        {kProgram | 0, kPumps, 0x10, 70},
                                                        {kProgram | 1, kLights, 0x04, 80},
                                                        {F, F, 0, 0},
                                                        {F, F, 0, 0},
                                                        {F, F, 0, 0},
                                                        {F, F, 0, 0}}));
}

TEST(ComplexProgramRows, TypedInsertLooksOnlyAtRowsOfItsKindAndModel) {
  TProgramRowsInMemory table(DimmerRows());
  TComplexProgramRows pumps(table, kPrograms, {1, kPumps});
  // Programme 0 of the pumps: the first pump row of a later programme, or a
  // free row, is row 5.
  EXPECT_EQ(pumps.Insert(0, 1, true), 5);
  EXPECT_EQ(table.Table[5], (std::vector<int>{kProgram | 0, kPumps, 0, 0}));
  TComplexProgramRows keys(table, kPrograms, {0, kLights});
  EXPECT_EQ(keys.Count(0), 1 + 1);
  // The pump insert took row 5, which leaves only row 6 free, and the key's own row gives no room
  // because it is kept.
  EXPECT_EQ(keys.Insert(0, 2, true), -1);  // one free row left
}

}  // namespace
}  // namespace reefdesk::test
