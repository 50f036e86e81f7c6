// The values of a configuration file's data item read cell by cell, for the
// items whose layout in an older file differs from the controller's: each
// value is the number a cell's text reads as, whichever decimal separator it
// uses, or none.
#pragma once

#include <QDomElement>
#include <QString>
#include <optional>
#include <vector>

#include "validity_windows.h"

namespace reefdesk::olderfiles {

using TCellValue = std::optional<double>;
// Rows of cells; in a structured row, each cell holds its fields.
using TCellRows = std::vector<std::vector<TCellValue>>;

// The whole number a value truncates to, kept within int; 0 for none.
int WholeNumber(double value);

// The rows of a plain item's "Value": one row per child, one cell per child
// of that; none when the Data element has no "Value".
std::optional<TCellRows> ReadPlainRows(const QDomElement& data);

// The elements of the first row of a structured item's "Value", each with
// its fields (the text of each field element's first child); none when
// "Value" or its first "Row" is missing.
std::optional<TCellRows> ReadStructuredRow(const QDomElement& data);

// The validity windows of the file's item of that name and serial code in
// the unit instance: as many as its "DimX" says (8 when it says none), kept
// within 0 and the number of programmes, each the whole day unless the file
// gives its start and end. None when the item, its "Description", its
// "Value" or the value's first "Row" is missing.
std::optional<std::vector<programs::TValidityWindow>> ReadValidityWindows(
    const QDomElement& instance, const QString& name, int serialCode, int programs);

}  // namespace reefdesk::olderfiles
