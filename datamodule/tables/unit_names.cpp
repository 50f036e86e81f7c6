/*
 * Looks up, reads and stores unit names in a table of records, and builds the default names.
 * ReadDeviceName and WriteDeviceName share FindNameRecord, which takes the last match, while
 * ReadFirstDeviceName takes the first, so they can differ when a pair is recorded twice. Text is
 * converted between ANSI and QString as it leaves or enters the table.
 */
#include "unit_names.h"

#include "platform/ansitext/ansi_text.h"

namespace reefdesk {

namespace {

// The values are field positions within a record, so they must follow its layout.
enum TNameField { kName = 0, kAddress = 1, kElement = 2 };

}  // namespace

int FindNameRecord(TMsBaseData& names, int address, int element) {
  if (!names.GetLoaded()) return -1;
  // Going down from the end makes the last duplicate win: matches at records 2 and 7 give 7.
  for (int record = names.GetDetectedDimensionX() - 1; record >= 0; --record) {
    if (static_cast<int>(names.GetVectorField(record, kAddress)) == address &&
        static_cast<int>(names.GetVectorField(record, kElement)) == element) {
      return record;
    }
  }
  return -1;
}

std::vector<TUnitName> ReadUnitNames(TMsBaseData& names, int address) {
  std::vector<TUnitName> found;
  if (!names.GetLoaded()) return found;
  const int records = names.GetDetectedDimensionX();
  for (int record = 0; record < records; ++record) {
    if (static_cast<int>(names.GetVectorField(record, kAddress)) != address) continue;
    found.push_back({static_cast<int>(names.GetVectorField(record, kElement)),
                     AnsiToText(names.GetStringInStruct(kName, record, -1))});
  }
  return found;
}

std::optional<QString> ReadFirstDeviceName(TMsBaseData& names, int address, int element) {
  for (const TUnitName& name : ReadUnitNames(names, address)) {
    if (name.Element == element) return name.Name;
  }
  return std::nullopt;
}

QString ReadDeviceName(TMsBaseData& names, int address, int element) {
  const int record = FindNameRecord(names, address, element);
  // The caller cannot tell this from a stored name that is empty; ReadFirstDeviceName keeps the
  // two apart.
  if (record < 0) return {};
  return AnsiToText(names.GetStringInStruct(kName, record, -1));
}

void WriteDeviceName(TMsBaseData& names, int address, int element, const QString& name) {
  const int record = FindNameRecord(names, address, element);
  if (record < 0) return;
  names.SetStringInStruct(TextToAnsi(name), kName, record, -1);
}

QString FormatUnitName(const QString& kindText, const QString& name, int index) {
  QString result = kindText;
  const int number = index + 1;
  // Index 0 with the name "-" ends in 01; index 9 with the name Reef ends in 10 - Reef.
  if (number < 10) result += QLatin1Char('0');
  result += QString::number(number);
  if (name != kNoOwnName) result += QStringLiteral(" - ") + name;
  return result;
}

}  // namespace reefdesk
