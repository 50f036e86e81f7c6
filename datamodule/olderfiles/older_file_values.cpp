/*
 * Turns the XML of an older file's data item into optional numbers, so that a caller can tell an
 * unreadable cell from a zero. Two readers return plain rows or the fields of structured cells;
 * ReadValidityWindows starts from whole-day windows and overwrites the starts and ends the file
 * gives. A missing required element yields nullopt, while an unreadable cell keeps its place as an
 * empty value.
 */
#include "older_file_values.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "components/datamodel/document_support.h"
#include "datamodel/transformations.h"

namespace reefdesk::olderfiles {

namespace {

using namespace document;

// Windows a description without a usable "DimX" holds.
constexpr int kDefaultWindowCount = 8;

TCellValue NumberOf(const QString& text) {
  double value = 0;
  if (!TryStrToFloatAnySeparator(text.toStdString(), value)) return std::nullopt;
  return value;
}

// The fields of one structured cell: the first child of each field element.
std::vector<TCellValue> StructuredCell(const QDomElement& cell) {
  std::vector<TCellValue> fields;
  for (const QDomElement& field : ElementChildren(cell)) {
    // A field element without a child still adds an entry, so the fields after it keep their
    // index.
    fields.push_back(NumberOf(field.firstChildElement().text()));
  }
  return fields;
}

QDomElement FirstValueRow(const QDomElement& data) {
  return data.firstChildElement(kValue).firstChildElement(kRow);
}

QDomElement NamedData(const QDomElement& instance, const QString& name, int serialCode) {
  for (QDomElement data = instance.firstChildElement(kData); !data.isNull();
       data = data.nextSiblingElement(kData)) {
    // The serial code is compared as decimal text, so "07" in the file does not match 7.
    if (data.attribute(kName) == name &&
        data.attribute(kSerialCode) == QString::number(serialCode)) {
      return data;
    }
  }
  // Lookups on a null element give null again, so the caller's check of the description also
  // covers a missing item.
  return {};
}

}  // namespace

int WholeNumber(double value) {
  // NaN would pass through the clamp, and casting it to int is undefined. Infinities give 0 too,
  // not a limit; 1e12 gives INT_MAX and -2.7 gives -2.
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), double{INT_MIN}, double{INT_MAX}));
}

std::optional<TCellRows> ReadPlainRows(const QDomElement& data) {
  const QDomElement value = data.firstChildElement(kValue);
  if (value.isNull()) return std::nullopt;
  TCellRows rows;
  for (const QDomElement& row : ElementChildren(value)) {
    std::vector<TCellValue> cells;
    for (const QDomElement& cell : ElementChildren(row)) cells.push_back(NumberOf(cell.text()));
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::optional<TCellRows> ReadStructuredRow(const QDomElement& data) {
  const QDomElement row = FirstValueRow(data);
  if (row.isNull()) return std::nullopt;
  TCellRows elements;
  for (const QDomElement& cell : ElementChildren(row)) elements.push_back(StructuredCell(cell));
  return elements;
}

std::optional<std::vector<programs::TValidityWindow>> ReadValidityWindows(
    const QDomElement& instance, const QString& name, int serialCode, int programs) {
  const QDomElement data = NamedData(instance, name, serialCode);
  const QDomElement description = data.firstChildElement(kDescription);
  if (description.isNull()) return std::nullopt;
  const QDomElement dimX = description.firstChildElement(kDimX);
  const TCellValue count = dimX.isNull() ? std::nullopt : NumberOf(dimX.text());
  // A count of 5.9 gives 5, and an unreadable one gives the default. Capping at 1e9 below keeps
  // the cast in range.
  const double wanted = count && std::isfinite(*count) ? std::trunc(*count) : kDefaultWindowCount;
  std::vector<programs::TValidityWindow> windows = programs::WholeDayWindows(
      wanted < 0 ? 0 : static_cast<long long>(std::min(wanted, 1e9)), programs);
  const QDomElement row = FirstValueRow(data);
  if (row.isNull()) return std::nullopt;
  std::size_t k = 0;
  for (const QDomElement& cell : ElementChildren(row)) {
    if (k >= windows.size()) break;
    const std::vector<TCellValue> fields = StructuredCell(cell);
    // Start and end are replaced independently; an unreadable one keeps its whole-day value.
    if (!fields.empty() && fields[0]) windows[k].Start = WholeNumber(*fields[0]);
    if (fields.size() > 1 && fields[1]) windows[k].End = WholeNumber(*fields[1]);
    ++k;
  }
  return windows;
}

}  // namespace reefdesk::olderfiles
