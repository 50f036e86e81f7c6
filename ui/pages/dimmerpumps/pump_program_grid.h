// The rows of StringGridDimmerPompe, built from the programme cache at each
// refresh: grid row r (from 1) shows record first + r - 1 of the shown
// programme and remembers that record (255 beyond the programme). Every cell's
// text and the row's validity are decided here, so the grid only paints.
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace reefdesk {

class THydroDataModule;

inline constexpr int kPumpGridCols = 7;
inline constexpr int kNoGridRecord = 255;

struct TPumpGridRow {
  int Record = kNoGridRecord;
  bool Valid = false;  // the record's pump reports enabled
  std::array<QString, kPumpGridCols> Cells;
};

class TPumpProgramGridRows {
 public:
  // The records of program from its first record on.
  void Build(THydroDataModule& module, int program);
  const std::array<QString, kPumpGridCols>& Headers() const { return FHeaders; }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  // Grid row 1 .. RowCount(); nothing outside.
  const TPumpGridRow* Row(int gridRow) const;
  // The record grid row remembers; kNoGridRecord outside.
  int RecordOf(int gridRow) const;

 private:
  std::array<QString, kPumpGridCols> FHeaders;
  std::vector<TPumpGridRow> FRows;
};

}  // namespace reefdesk
