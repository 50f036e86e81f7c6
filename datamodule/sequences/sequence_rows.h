// The sequences of the controller: one table of rows {sequence, mode,
// device, element, value} for all of them. Used rows stand at the front,
// grouped by sequence in increasing number, the steps of a sequence in
// running order; a free row has sequence 255. A step is one main row
// preceded by its prefix rows (mode 0, element 1: the longest wait of the
// condition step that follows).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace reefdesk::sequences {

enum TSequenceField : int {
  sfSequence = 0,  // SequenceIndex
  sfMode = 1,      // ModeIndex: the step kind
  sfDevice = 2,    // DeviceIndex: the status-cache entry of the unit or sensor
  sfElement = 3,   // ElementIndex
  sfValue = 4,     // Value, 16-bit
};
inline constexpr int kSequenceFields = 5;
inline constexpr int kFreeSequence = 255;

// Results that are never rows.
inline constexpr int kNoRoom = -1;
inline constexpr int kBadPosition = -2;
inline constexpr int kNoRows = 254;

// Step kinds the availability tests know.
enum TStepKind : int {
  skWait = 0,
  skPowerOutput = 1,
  skSensorCondition = 2,
  skDosing = 3,
  skDimmerLight = 5,
  skDimmerPump = 7,
};

// The table as the operations reach it; every write goes to the controller
// as the table's item writes it (at once, or in a delayed write).
class TSequenceTable {
 public:
  virtual ~TSequenceTable() = default;
  virtual int Rows() = 0;
  // row in 0..Rows() - 1.
  virtual int Get(int row, TSequenceField field) = 0;
  virtual void Set(int row, TSequenceField field, int value) = 0;
  // A delayed write of the table: its changes go as one transfer at the end.
  virtual void BeginDelayedWrite() = 0;
  virtual void EndDelayedWrite() = 0;
  // Clears the name of the sequence.
  virtual void ClearName(int sequence) = 0;
};

// The selected sequence, its first row, its selected step (0-based) and the
// step's first row; -1 for none (the sequence 255).
struct TSequenceSelection {
  std::uint8_t Sequence = kFreeSequence;
  int FirstRow = -1;
  int Step = -1;
  int StepRow = -1;
};

// The rows of one new step.
struct TStepRows {
  std::span<const int> Modes;
  std::span<const int> Devices;
  std::span<const int> Elements;
  std::span<const double> Values;
};

// Whether the unit (or sensor) of a step kind at a status-cache entry is
// available.
using TStepUnitAvailable = std::function<bool(TStepKind kind, int entry)>;

class TSequenceRows {
 public:
  TSequenceRows(TSequenceTable& table, TSequenceSelection& selection)
      : FTable(table), FSelection(selection) {}

  // Moves the used rows to the front, in their order.
  void Compact();
  // The first free row; Rows() when none is free.
  int FindFreeRow();
  // The first row that is free or holds a sequence not below s; -2 none.
  int FindInsertRow(int sequence);
  // Compacts, then the sequence's first row; -2 when it has none.
  int FindFirstRow(int sequence);
  // Rows of the selected sequence.
  int RowCount();
  // Prefix rows of the step starting at the row; 254 for -2, 0 on a free row
  // or outside the table.
  int StepExtraRows(int row);
  // First row of step n of the selected sequence; 254 when it has no rows,
  // -1 when the steps end before n.
  int StepRow(int step);
  // Prefix rows of the selected sequence; 254 when it has no rows.
  int CountExtraRows();
  void Select(int sequence);
  void SelectStep(int step);
  // Opens n free rows at the selected step's row: 0, -1 no room, -2 bad
  // position.
  int MakeRoom(int n);
  // Writes the rows of a step after the selected step (with its prefix
  // rows), or at the sequence's place when no step is selected: the first
  // row written, -1 no room, -2 bad position.
  int InsertStep(int sequence, const TStepRows& step);
  // Frees the selected step's rows (rows 1: the step with its prefix rows;
  // else that many rows) in one delayed write and closes the gap; the name
  // of a sequence left without rows is cleared unless kept. False when no
  // step is selected.
  bool DeleteStep(int rows, bool keepName);
  void SwapRows(int a, int b);
  // Exchanges the selected step with the one at step position n, the
  // selected step number staying.
  void MoveStep(int step);
  bool IsStepValid(int row, const TStepUnitAvailable& available);

 private:
  bool InTable(int row) { return row >= 0 && row < FTable.Rows(); }
  bool IsFree(int row) { return FTable.Get(row, sfSequence) == kFreeSequence; }
  bool IsPrefix(int row);
  void Copy(int from, int to);
  void Free(int row) { FTable.Set(row, sfSequence, kFreeSequence); }
  int NextStepRow(int row) { return row + StepExtraRows(row) + 1; }

  TSequenceTable& FTable;
  TSequenceSelection& FSelection;
};

}  // namespace reefdesk::sequences
