// The names the controller keeps for its units in NomiDispositivi: records
// of a name of 22 Windows-1252 characters, a bus address and an element (0
// the unit itself, else its probe, output, pump or channel). A stored "-"
// means the unit has no name of its own and shows a default one.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "datamodel/data_item.h"

namespace reefdesk {

// The stored name of a unit that has none of its own.
inline const QString kNoOwnName = QStringLiteral("-");

// The last record naming (address, element); -1 when the names are not
// loaded or no record names it.
int FindNameRecord(TMsBaseData& names, int address, int element);

// One name of a unit: the element it names and its text.
struct TUnitName {
  int Element = 0;
  QString Name;
};

// Every record naming the unit at address, in table order; none when the
// names are not loaded.
std::vector<TUnitName> ReadUnitNames(TMsBaseData& names, int address);

// The text of the first record naming (address, element); none when no
// record does.
std::optional<QString> ReadFirstDeviceName(TMsBaseData& names, int address, int element);

// The name of that record; empty when there is none.
QString ReadDeviceName(TMsBaseData& names, int address, int element);

// Stores name in that record, written to the controller at once; nothing
// when there is none.
void WriteDeviceName(TMsBaseData& names, int address, int element, const QString& name);

// The default name: the kind's text, the number index + 1 with at least two
// digits, then " - " and the name unless the name is "-".
QString FormatUnitName(const QString& kindText, const QString& name, int index);

}  // namespace reefdesk
