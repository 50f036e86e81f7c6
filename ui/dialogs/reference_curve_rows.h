// The rows of the controller's reference curves (CurveRiferimenti) as the
// sensor programmes and the complex programmes take and release them.
#pragma once

namespace reefdesk {

class TMsBaseData;

// The first free row (its first point, raw, below the free bound); -1 when
// every row is in use or the table holds none.
int FirstFreeCurveRow(TMsBaseData& curves);
// Frees a row inside the table by its first point; another row is ignored.
void ReleaseCurveRow(TMsBaseData& curves, int row);

}  // namespace reefdesk
