/*
 * Searches and edits the shared row table in place, where sequence 255 marks a free row. Inserting
 * and making room first compact the table, so that the first free row ends the used ones; deleting
 * compacts afterwards to close its gap. Steps are found by walking from a sequence's first row and
 * skipping the prefix rows of each step. The selection is shared with the caller: deleting and
 * moving act on its StepRow, so a step has to be selected before them.
 */
#include "sequence_rows.h"

#include <algorithm>
#include <cstddef>

namespace reefdesk::sequences {

namespace {

constexpr TSequenceField kFields[] = {sfSequence, sfMode, sfDevice, sfElement, sfValue};
constexpr int kPrefixElement = 1;

// A step's mode, device and element are bytes; what the caller passes is
// taken as one.
int AsByte(int value) { return value & 0xFF; }

}  // namespace

bool TSequenceRows::IsPrefix(int row) {
  return FTable.Get(row, sfMode) == skWait && FTable.Get(row, sfElement) == kPrefixElement;
}

void TSequenceRows::Copy(int from, int to) {
  for (TSequenceField field : kFields) {
    const int value = FTable.Get(from, field);
    // Fields that already agree are skipped, which saves a write to the controller.
    if (FTable.Get(to, field) != value) FTable.Set(to, field, value);
  }
}

void TSequenceRows::Compact() {
  int write = 0;
  for (int row = 0; row < FTable.Rows(); ++row) {
    if (IsFree(row)) continue;
    // Once row is ahead of write, the row at write is free, so the copy overwrites nothing in use.
    // With sequences 1, 255, 2 the row at 2 is copied to 1 and then freed.
    if (row != write) {
      Copy(row, write);
      Free(row);
    }
    ++write;
  }
}

int TSequenceRows::FindFreeRow() {
  for (int row = 0; row < FTable.Rows(); ++row) {
    if (IsFree(row)) return row;
  }
  return FTable.Rows();
}

int TSequenceRows::FindInsertRow(int sequence) {
  for (int row = 0; row < FTable.Rows(); ++row) {
    // A free row matches because a compacted table has no used rows behind it. With rows of
    // sequences 1, 1, 3, a search for sequence 2 gives row 2, ahead of sequence 3.
    if (IsFree(row) || FTable.Get(row, sfSequence) >= sequence) return row;
  }
  return kBadPosition;
}

int TSequenceRows::FindFirstRow(int sequence) {
  // The loop stops at the first free row, which is right only once the gaps are closed.
  Compact();
  for (int row = 0; row < FTable.Rows(); ++row) {
    if (IsFree(row)) return kBadPosition;
    if (FTable.Get(row, sfSequence) == sequence) return row;
  }
  return kBadPosition;
}

int TSequenceRows::RowCount() {
  int rows = 0;
  for (int row = 0; row < FTable.Rows(); ++row) {
    rows += FTable.Get(row, sfSequence) == FSelection.Sequence ? 1 : 0;
  }
  return rows;
}

int TSequenceRows::StepExtraRows(int row) {
  if (row == kBadPosition) return kNoRows;
  if (!InTable(row) || IsFree(row)) return 0;
  // A prefix row belongs to the step of its own sequence only.
  const int sequence = FTable.Get(row, sfSequence);
  int extra = 0;
  // Two prefix rows ahead of a main row give 2, and NextStepRow then goes 3 rows on.
  for (int r = row; InTable(r) && FTable.Get(r, sfSequence) == sequence && IsPrefix(r); ++r) {
    ++extra;
  }
  return extra;
}

int TSequenceRows::StepRow(int step) {
  int row = FindFirstRow(FSelection.Sequence);
  if (row == kBadPosition) return kNoRows;
  for (int k = 0; k < step; ++k) {
    row = NextStepRow(row);
    if (!InTable(row)) return -1;
  }
  return row;
}

int TSequenceRows::CountExtraRows() {
  if (RowCount() == 0) return kNoRows;
  int extra = 0;
  for (int row = 0; row < FTable.Rows(); ++row) {
    if (FTable.Get(row, sfSequence) == FSelection.Sequence && IsPrefix(row)) ++extra;
  }
  return extra;
}

void TSequenceRows::Select(int sequence) {
  // Kept as a byte, so -1 becomes 255, the mark of a free row. FindFirstRow finds nothing for it
  // and the selection ends up empty.
  FSelection.Sequence = static_cast<std::uint8_t>(sequence);
  const int first = FindFirstRow(FSelection.Sequence);
  if (first == kBadPosition) {
    SelectStep(-1);
    FSelection.FirstRow = -1;
    return;
  }
  FSelection.FirstRow = first;
  SelectStep(0);
}

void TSequenceRows::SelectStep(int step) {
  FSelection.Step = step;
  const int first = FindFirstRow(FSelection.Sequence);
  // Testing first here keeps StepRow's kNoRows, 254, from being stored as if it were a row.
  FSelection.StepRow = step < 0 || first == kBadPosition ? -1 : StepRow(step);
}

int TSequenceRows::MakeRoom(int n) {
  Compact();
  const int rows = FTable.Rows();
  const int free = FindFreeRow();
  const int last = free == 0 ? 0 : free - 1;
  const int at = FSelection.StepRow;
  if (at < 0 || at > rows || n < 1 || n > rows) return kBadPosition;
  // The last used row must still fit after moving n down. With 10 rows and last at 7, n = 2 moves
  // it to 9 and fits, while n = 3 gives 10 and is refused.
  if (last + n >= rows) return kNoRoom;
  // Runs from the last row back to at, so that each row is copied away before another row is
  // written over it.
  for (int row = last; row >= at; --row) {
    Copy(row, row + n);
    Free(row);
  }
  return 0;
}

int TSequenceRows::InsertStep(int sequence, const TStepRows& step) {
  const std::size_t n = step.Modes.size();
  if (sequence < 0 || sequence >= kFreeSequence || step.Devices.size() != n ||
      step.Elements.size() != n || step.Values.size() != n) {
    return kBadPosition;
  }
  Compact();
  // Behind a selected step, the new one starts after that step's prefix and main rows. StepRow
  // itself is changed because MakeRoom opens the gap there; Step and FirstRow stay as they were.
  FSelection.StepRow =
      FSelection.StepRow == -1 ? FindInsertRow(sequence) : NextStepRow(FSelection.StepRow);
  if (!InTable(FSelection.StepRow)) return kBadPosition;
  const int room = MakeRoom(static_cast<int>(n));
  if (room != 0) return room;
  int first = FSelection.StepRow;
  if (InTable(0) && !IsFree(0) && first == FindFreeRow() - 1) ++first;
  for (std::size_t i = 0; i < n; ++i) {
    const int row = first + static_cast<int>(i);
    if (!InTable(row)) break;
    FTable.Set(row, sfSequence, sequence);
    FTable.Set(row, sfMode, AsByte(step.Modes[i]));
    FTable.Set(row, sfDevice, AsByte(step.Devices[i]));
    FTable.Set(row, sfElement, AsByte(step.Elements[i]));
    // The fraction is dropped, so 2.7 is stored as 2.
    FTable.Set(row, sfValue, static_cast<int>(step.Values[i]));
  }
  return first;
}

bool TSequenceRows::DeleteStep(int rows, bool keepName) {
  const int at = FSelection.StepRow;
  if (!InTable(at)) return false;
  // A single row means the whole step: with 2 prefix rows at the selected row, 1 becomes 3.
  if (rows == 1) {
    const int extra = StepExtraRows(at);
    if (extra > 0) rows = 1 + extra;
  }
  FTable.BeginDelayedWrite();
  for (int row = at; row < at + rows && InTable(row); ++row) {
    FTable.Set(row, sfSequence, kFreeSequence);
    for (TSequenceField field : {sfMode, sfDevice, sfElement, sfValue}) FTable.Set(row, field, 0);
  }
  // Counted after the rows are freed, so 0 means that the sequence has just lost its last row.
  if (RowCount() == 0 && !keepName) FTable.ClearName(FSelection.Sequence);
  Compact();
  FTable.EndDelayedWrite();
  return true;
}

void TSequenceRows::SwapRows(int a, int b) {
  if (!InTable(a) || !InTable(b) || a == b) return;
  for (TSequenceField field : kFields) {
    const int first = FTable.Get(a, field);
    const int second = FTable.Get(b, field);
    if (first == second) continue;
    FTable.Set(a, field, second);
    FTable.Set(b, field, first);
  }
}

void TSequenceRows::MoveStep(int step) {
  if (FSelection.StepRow < 0) return;
  const int a = FSelection.StepRow;
  const int selected = FSelection.Step;
  SelectStep(step);
  const int b = FSelection.StepRow;
  // StepRow's walk does not compare sequence numbers, so the target can lie in another sequence;
  // such a move is left undone.
  if (a != b && InTable(a) && InTable(b) &&
      FTable.Get(a, sfSequence) == FTable.Get(b, sfSequence)) {
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    const int x = StepExtraRows(lo);
    const int y = StepExtraRows(hi);
    // Each pass of i carries the row just above the lower step down past that step. With a step at
    // rows 4 and 5 and the next at 6, the swaps 6/5 and 5/4 turn a, b, c into c, a, b, so both
    // steps keep their inner order.
    for (int i = 0; i <= x; ++i) {
      for (int j = 0; j <= y; ++j) SwapRows(hi + j - i, hi + j - i - 1);
    }
  }
  // The rows have changed places, so the old step number is selected again to bring StepRow up to
  // date.
  SelectStep(selected);
}

bool TSequenceRows::IsStepValid(int row, const TStepUnitAvailable& available) {
  if (!InTable(row)) return false;
  const int mode = FTable.Get(row, sfMode);
  switch (mode) {
    case skWait:
      return true;
    case skPowerOutput:
    case skSensorCondition:
    case skDosing:
    case skDimmerLight:
    case skDimmerPump:
      return available(static_cast<TStepKind>(mode), FTable.Get(row, sfDevice));
    // Numbers that are no known kind, such as 4 and 6, are rejected without asking available.
    default:
      return false;
  }
}

}  // namespace reefdesk::sequences
