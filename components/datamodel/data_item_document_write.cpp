// Writing a data item into the configuration document: its description as
// the selected unit has it, then its values, in user units or raw as the
// device stores them.
#include "NumberText.h"
#include "datamodel/data_item.h"
#include "datamodel/device.h"
#include "datamodel/transformations.h"
#include "document_support.h"
#include "platform/ansitext/ansi_text.h"

namespace reefdesk {

namespace {

using namespace document;

// Numbers are written with the point whatever the locale; the reader takes
// either separator.
QString NumberText(double value) { return FloatToText(value, u'.'); }

QString ComponentName(const TComponent& component) {
  return QString::fromStdString(component.Name());
}

// Gives 0 for a plain item and for a structured one without a layout, so the loops over fields can
// call GetItem without testing the layout again.
int FieldCount(const TMsBaseData& item) {
  const TMsStructure* layout = item.GetStructureData();
  return item.GetStructure() && layout != nullptr ? layout->Count() : 0;
}

void WriteFieldDescriptions(QDomElement& description, const TMsBaseData& item) {
  // Created even when there are no fields, because the reader takes the mere presence of this
  // element as the mark of a structured item.
  QDomElement structure = AppendElement(description, kStructure);
  for (int k = 0; k < FieldCount(item); ++k) {
    const TStructureItem& field = *item.GetStructureData()->GetItem(k);
    QDomElement described = AppendElement(structure, kField);
    described.setAttribute(kName, QString::fromStdString(field.GetItemName()));
    // A field's transformation is named only if the item has one too.
    if (item.GetTransformation() != nullptr && field.GetTransformation() != nullptr) {
      AppendTextElement(described, kTransformation, ComponentName(*field.GetTransformation()));
    }
    AppendTextElement(described, kDimX, QString::number(field.GetArrayElements()));
    AppendTextElement(described, kSigned, YesNo(field.DataSigned));
    AppendTextElement(described, kByte, QString::number(field.GetByteWidth()));
  }
}

// DimX is the number of columns and DimY the number of rows. ReadData compares both, along with
// the sign, the element size and the structure mark, with the unit before it accepts the values,
// so they must describe the same record as the cells.
void WriteDescription(QDomElement& data, const TMsBaseData& item, int columns, int rows) {
  QDomElement description = AppendElement(data, kDescription);
  AppendTextElement(description, kAutodetect, YesNo(item.GetAutoDetectData()));
  AppendTextElement(description, kDimX, QString::number(columns));
  AppendTextElement(description, kDimY, QString::number(rows));
  AppendTextElement(description, kSigned, YesNo(item.DataSigned));
  AppendTextElement(description, kByte, QString::number(item.GetDataSize()));
  if (item.GetStructure()) WriteFieldDescriptions(description, item);
}

void WriteStructuredCell(QDomElement& cell, TMsBaseData& item, int column, int row) {
  for (int k = 0; k < FieldCount(item); ++k) {
    const TStructureItem& field = *item.GetStructureData()->GetItem(k);
    QDomElement written = AppendElement(cell, kField);
    // A text field becomes one cell holding the whole string, not one per character, and the
    // reader recognises it by the type attribute.
    if (field.GetDataType() == dtString) {
      written.setAttribute(kType, kTypeText);
      AppendTextElement(written, kCell, AnsiToText(item.GetStringInStruct(k, column, row)));
      continue;
    }
    written.setAttribute(kType, item.GetConvertValues() ? kTypeUser : kTypeRaw);
    // One cell per array element: a field of 4 elements gives 4 cells. The reader rejects the item
    // if the count differs from the layout's.
    for (int e = 0; e < field.GetArrayElements(); ++e) {
      AppendTextElement(written, kCell,
                        NumberText(item.GetElementOfArrayInStruct(e, k, column, row)));
    }
  }
}

// Rows are the outer level: 3 columns by 2 rows give 2 row elements of 3 cells each.
void WriteValues(QDomElement& data, TMsBaseData& item, int columns, int rows) {
  QDomElement value = AppendElement(data, kValue);
  for (int y = 0; y < rows; ++y) {
    QDomElement row = AppendElement(value, kRow);
    for (int x = 0; x < columns; ++x) {
      if (!item.GetStructure()) {
        // GetMatrixElement takes the row first, while WriteStructuredCell and the structure
        // getters take the column first; swapping them would transpose the matrix.
        AppendTextElement(row, kCell, NumberText(item.GetMatrixElement(y, x)));
        continue;
      }
      QDomElement cell = AppendElement(row, kCell);
      WriteStructuredCell(cell, item, x, y);
    }
  }
}

}  // namespace

bool TMsBaseData::WriteData(QDomElement node) {
  // An item that is not to be saved counts as success and leaves the node empty, which ReadData
  // accepts as an item not saved.
  if (!CanSaveToFile || Volatile) return true;
  if (node.isNull() || FDevice == nullptr) return false;
  const TDataInstance* record = SelectedRecord();
  if (record == nullptr || !record->HasBlock()) return false;
  if (!record->Defined) return true;
  // A new block is filled with zeros, so without this test an item never loaded would be saved as
  // if its values were 0.
  if (!record->Loaded) return false;
  const int columns = record->DimX;
  const int rows = record->DimY;
  if (FTransformation != nullptr) {
    AppendTextElement(node, kTransformation, ComponentName(*FTransformation));
  }
  WriteDescription(node, *this, columns, rows);
  // Must stay alive while the values are written. ReadData opens the same scope from the same
  // StoreUserValue, so numbers are read back in the units they were written in, provided that
  // setting has not changed in between.
  const TRawValuesScope units(*this, FDevice->StoreUserValue);
  WriteValues(node, *this, columns, rows);
  return true;
}

}  // namespace reefdesk
