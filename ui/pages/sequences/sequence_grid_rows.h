// The rows of the sequence page's step grid, built from the table at each
// refresh: grid row r (from 1) shows step r - 1 of the selected sequence,
// whose first table row it keeps; a time-out row is folded into the sensor
// step behind it. Every cell's text and the step's validity are decided
// here, so the grid only paints what it is given, in any order.
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "sequence_step_codec.h"

namespace reefdesk {

class THydroDataModule;

inline constexpr int kSequenceGridCols = 5;

struct TSequenceGridRow {
  int FirstRow = -1;  // the step's first table row
  int KindRow = -1;   // the row that carries its kind (behind a time-out row)
  bool Valid = false;
  std::array<QString, kSequenceGridCols> Cells;
};

class TSequenceGridRows {
 public:
  // The steps of the module's selected sequence, read afresh.
  void Build(THydroDataModule& module);
  // The column headers of row 0.
  const std::array<QString, kSequenceGridCols>& Headers() const { return FHeaders; }
  int StepCount() const { return static_cast<int>(FRows.size()); }
  // Grid row 1.. StepCount(); nothing outside.
  const TSequenceGridRow* Row(int gridRow) const;

 private:
  std::array<QString, kSequenceGridCols> FHeaders;
  std::vector<TSequenceGridRow> FRows;
};

// The cell texts of a step's columns 1 to 4, from the data module's tables
// and names; "???" where a unit or sensor lies outside its table or has no
// known bus address.
std::array<QString, 4> SequenceStepTexts(THydroDataModule& module,
                                         const sequences::TSequenceStep& step);

}  // namespace reefdesk
