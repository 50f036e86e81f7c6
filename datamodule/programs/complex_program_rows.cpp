/*
 * Keeps the rows of a programme table grouped by owner while programmes gain and lose rows. Rows
 * are classed by their first two fields and moved whole: a delete shifts later rows up and marks
 * the tail free, an insert shifts rows down into that free tail. Nothing is cached between calls;
 * each answer is read from the table again.
 */
#include "complex_program_rows.h"

#include <algorithm>

namespace reefdesk::programs {

namespace {

constexpr int kOwnerField = 0;
constexpr int kModelField = 1;
constexpr int kOwnerBits = 0x3F;
constexpr int kKindShift = 6;
constexpr int kKindBits = 0x3;

}  // namespace

// In a typed table a first field of 69 (64 + 5) is owner 5 of kind 1.
int TComplexProgramRows::Owner(int row) {
  const int first = FTable.Get(row, kOwnerField);
  return FKind.Typed() ? first & kOwnerBits : first;
}

bool TComplexProgramRows::OfKind(int row) {
  return ((FTable.Get(row, kOwnerField) >> kKindShift) & kKindBits) == FKind.Kind &&
         FTable.Get(row, kModelField) == FKind.Model;
}

// The free mark 255 reads as owner 63 in a typed table, so a freed row counts as free there only
// while FPrograms is at most 63.
bool TComplexProgramRows::IsFree(int row) { return Owner(row) >= FPrograms; }

bool TComplexProgramRows::Belongs(int row, int program) {
  if (IsFree(row) || Owner(row) != program) return false;
  return !FKind.Typed() || OfKind(row);
}

int TComplexProgramRows::OwnRows(int program) {
  int own = 0;
  for (int row = 0; row < FTable.Rows(); ++row) own += Belongs(row, program) ? 1 : 0;
  return own;
}

int TComplexProgramRows::FreeRows() {
  int free = 0;
  for (int row = 0; row < FTable.Rows(); ++row) free += IsFree(row) ? 1 : 0;
  return free;
}

std::vector<std::vector<int>> TComplexProgramRows::RowsByProgram() {
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(std::max(FPrograms, 0)));
  for (int row = 0; row < FTable.Rows(); ++row) {
    if (IsFree(row) || (FKind.Typed() && !OfKind(row))) continue;
    const int owner = Owner(row);
    // An owner at or above FPrograms was skipped as free, so only a negative one is left to keep
    // out of the index.
    if (owner >= 0) rows[static_cast<std::size_t>(owner)].push_back(row);
  }
  return rows;
}

void TComplexProgramRows::Copy(int from, int to) {
  for (int field = 0; field < FTable.Fields(); ++field) {
    const int value = FTable.Get(from, field);
    // Equal fields are skipped because a Set may go out to the controller.
    if (FTable.Get(to, field) != value) FTable.Set(to, field, value);
  }
}

void TComplexProgramRows::Free(int row) {
  FTable.Set(row, kOwnerField, kFreeRowMark);
  FTable.Set(row, kModelField, kFreeRowMark);
}

void TComplexProgramRows::DeleteRow(int row) {
  const int rows = FTable.Rows();
  if (row < 0 || row >= rows) return;
  // Runs upwards so that each row is copied before it is overwritten.
  for (int r = row; r + 1 < rows; ++r) Copy(r + 1, r);
  Free(rows - 1);
}

void TComplexProgramRows::DeleteProgram(int program) {
  const int rows = FTable.Rows();
  int kept = 0;
  int removed = 0;
  for (int row = 0; row < rows; ++row) {
    if (Belongs(row, program)) {
      ++removed;
      continue;
    }
    // kept never passes row, so no unread row is overwritten. With owners 0, 1, 1, 2, deleting
    // programme 1 copies row 3 to row 1 and frees rows 2 and 3.
    if (removed > 0) Copy(row, kept);
    ++kept;
  }
  for (int row = kept; row < rows; ++row) Free(row);
}

int TComplexProgramRows::InsertionRow(int program) {
  for (int row = 0; row < FTable.Rows(); ++row) {
    if (IsFree(row)) return row;
    if (FKind.Typed() && !OfKind(row)) continue;
    if (Owner(row) > program) return row;
  }
  return -1;
}

int TComplexProgramRows::Insert(int program, int n, bool keep) {
  if (n < 1) return -1;
  // The move pushes the last n rows out of the table: they must be free ones.
  const int freed = keep ? 0 : OwnRows(program);
  // Checked before the delete, counting the programme's own rows as free, so a refusal leaves the
  // table as it was.
  if (FreeRows() + freed < n) return -1;
  if (!keep) DeleteProgram(program);
  const int first = InsertionRow(program);
  if (first < 0) return -1;
  const int last = FTable.Rows() - 1;
  // Runs from the bottom so that no row is overwritten before it has moved. With 8 rows, n = 2 and
  // first = 3, rows 5, 4, 3 go to 7, 6, 5 and leave 3 and 4 open.
  for (int row = last - n; row >= first; --row) Copy(row, row + n);
  const int owner = FKind.Typed() ? program | (FKind.Kind << kKindShift) : program;
  for (int row = first; row < first + n && row <= last; ++row) {
    if (FKind.Typed()) FTable.Set(row, kModelField, FKind.Model);
    // Only the owner and model are set; the other fields of a new row keep what that row held
    // before.
    FTable.Set(row, kOwnerField, owner);
  }
  return first;
}

}  // namespace reefdesk::programs
