/*
 * Finds and frees rows of the curve table by the raw value in column 0, leaving a row's other
 * points as they are.
 */
#include "reference_curve_rows.h"

#include "datamodel/data_item.h"
#include "loaded_table.h"
#include "reference_curve_model.h"

namespace reefdesk {

int FirstFreeCurveRow(TMsBaseData& curves) {
  // A count of 0 gives -1, the same answer as a full table.
  if (LoadedElementCount(curves) == 0) return -1;
  const int rows = curves.GetDetectedDimensionY();
  for (int row = 0; row < rows; ++row)
    if (IsFreeCurveRow(static_cast<int>(curves.GetMatrixElement(row, 0)))) return row;
  return -1;
}

void ReleaseCurveRow(TMsBaseData& curves, int row) {
  if (row >= 0 && row < curves.GetDetectedDimensionY())
    curves.SetMatrixElement(row, 0, kReleasedCurvePoint);
}

}  // namespace reefdesk
