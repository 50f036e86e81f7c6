// Reading a data item from the configuration document into the selected
// instance: the file's description is checked against the unit's, the
// values go into the block, and the whole item is then written to the unit.
#include <algorithm>
#include <cmath>

#include "datamodel/data_item.h"
#include "datamodel/device.h"
#include "datamodel/transformations.h"
#include "document_support.h"
#include "platform/ansitext/ansi_text.h"

namespace reefdesk {

namespace {

using namespace document;

// The item as the file describes it. Autodetect and the field descriptions
// are informative only.
struct TFileDescription {
  int DimX = 0;
  int DimY = 0;
  int Byte = 0;
  bool Signed = false;
  bool Structure = false;
};

std::optional<TFileDescription> ReadDescription(const QDomElement& description) {
  const std::optional<int> dimX = IntegerChild(description, kDimX);
  const std::optional<int> dimY = IntegerChild(description, kDimY);
  const std::optional<int> byte = IntegerChild(description, kByte);
  const std::optional<QString> isSigned = ChildText(description, kSigned);
  if (!dimX || !dimY || !byte || !isSigned) return std::nullopt;
  return TFileDescription{*dimX, *dimY, *byte, *isSigned == kYes,
                          !description.firstChildElement(kStructure).isNull()};
}

bool ShapeDiffers(const TFileDescription& file, const TMsBaseData& item) {
  return file.Byte != item.GetDataSize() || file.Byte == 0 || file.Signed != item.DataSigned ||
         file.Structure != item.GetStructure();
}

// A number of the file: one that parses and is finite. What does not fit the
// unit is refused later, by the setter that converts it.
std::optional<double> CellNumber(const QDomElement& cell) {
  double value = 0;
  if (!TryStrToFloatAnySeparator(cell.text().toStdString(), value)) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// How the cells of an item were read: all of them, one that the file does not
// describe properly, or one whose value the item refused (with its own error).
enum class TCellsRead { Read, Malformed, Refused };

}  // namespace

class TDocumentValueReader {
 public:
  // Rows and cells beyond those of the unit are ignored; those the file lacks
  // keep the unit's values.
  static TCellsRead ReadValues(TMsBaseData& item, const QDomElement& value, int columns, int rows) {
    const std::vector<QDomElement> fileRows = ElementChildren(value);
    if (static_cast<int>(fileRows.size()) != rows && !item.AllowIncongrousWrite)
      return TCellsRead::Malformed;
    const int readRows = std::min(static_cast<int>(fileRows.size()), rows);
    for (int y = 0; y < readRows; ++y) {
      const std::vector<QDomElement> cells = ElementChildren(fileRows[static_cast<std::size_t>(y)]);
      const int readColumns = std::min(static_cast<int>(cells.size()), columns);
      for (int x = 0; x < readColumns; ++x) {
        const QDomElement& cell = cells[static_cast<std::size_t>(x)];
        const TCellsRead read = item.GetStructure()
                                    ? ReadStructuredCell(item, cell, x, y)
                                    : ReadNumber(item, cell, x, y, -1, std::nullopt);
        if (read != TCellsRead::Read) return read;
      }
    }
    return TCellsRead::Read;
  }

 private:
  static TCellsRead ReadNumber(TMsBaseData& item, const QDomElement& cell, int column, int row,
                               int field, std::optional<int> repetition) {
    const std::optional<double> number = CellNumber(cell);
    if (!number) return TCellsRead::Malformed;
    return item.WriteTarget(*number, column, row, field, repetition) ? TCellsRead::Read
                                                                     : TCellsRead::Refused;
  }

  static TCellsRead ReadStructuredField(TMsBaseData& item, const QDomElement& written, int k,
                                        int column, int row) {
    if (written.attribute(kType) == kTypeText) {
      const QDomElement text = written.firstChildElement(kCell);
      if (text.isNull()) return TCellsRead::Malformed;
      item.SetStringInStruct(TextToAnsi(text.text()), k, column, row);
      return TCellsRead::Read;
    }
    const std::vector<QDomElement> elements = ElementChildren(written);
    const TStructureItem& field = *item.GetStructureData()->GetItem(k);
    if (static_cast<int>(elements.size()) != field.GetArrayElements()) return TCellsRead::Malformed;
    for (int e = 0; e < field.GetArrayElements(); ++e) {
      const TCellsRead read =
          ReadNumber(item, elements[static_cast<std::size_t>(e)], column, row, k, e);
      if (read != TCellsRead::Read) return read;
    }
    return TCellsRead::Read;
  }

  static TCellsRead ReadStructuredCell(TMsBaseData& item, const QDomElement& cell, int column,
                                       int row) {
    const std::vector<QDomElement> fields = ElementChildren(cell);
    const TMsStructure* layout = item.GetStructureData();
    const int count = layout != nullptr ? layout->Count() : 0;
    if (static_cast<int>(fields.size()) != count) return TCellsRead::Malformed;
    for (int k = 0; k < count; ++k) {
      const TCellsRead read =
          ReadStructuredField(item, fields[static_cast<std::size_t>(k)], k, column, row);
      if (read != TCellsRead::Read) return read;
    }
    return TCellsRead::Read;
  }
};

TLoadOperation TMsBaseData::DoLoadChangedDataProperties(QDomElement node, TLoadOperation preset) {
  TLoadOperation operation = preset;
  if (!OnLoadChangedDataProperties) return operation;
  TMsDevice& device = RequireDevice();
  device.SetLoadingFromFile(false);
  OnLoadChangedDataProperties(*this, node, operation);
  device.SetLoadingFromFile(true);
  return operation;
}

bool TMsBaseData::ReadData(QDomElement node) {
  if (!CanLoadFromFile) return true;
  if (node.isNull()) {
    DoError(mceFileContent);
    return false;
  }
  if (!GetDefined()) return true;
  const TDataInstance* record = SelectedRecord();
  if (!record->HasBlock()) {
    DoError(mceNoMemory);
    return false;
  }
  const QDomElement description = node.firstChildElement(kDescription);
  if (description.isNull()) return true;  // the empty element of an item not saved
  const std::optional<TFileDescription> file = ReadDescription(description);
  const QDomElement value = node.firstChildElement(kValue);
  if (!file || value.isNull()) {
    DoError(mceFileContent);
    return false;
  }
  const bool dimensionsDiffer = file->DimX != record->DimX || file->DimY != record->DimY;
  const bool shapeDiffers = ShapeDiffers(*file, *this);
  if ((dimensionsDiffer && !AllowIncongrousWrite) || shapeDiffers) {
    const bool onlyColumnsDiffer = !shapeDiffers && file->DimY == record->DimY;
    const TLoadOperation operation =
        DoLoadChangedDataProperties(node, onlyColumnsDiffer ? loStandard : loFail);
    if (operation == loFail) {
      DoError(mceDescriptionMismatch);
      return false;
    }
    if (operation != loStandard) {
      if (TDataInstance* loaded = SelectedRecord()) loaded->Loaded = true;
      return true;
    }
    RequireDevice().DoWarningForcedDataLoad(*this);
  }
  // The handlers may have changed the model: look the record up again.
  record = SelectedRecord();
  if (record == nullptr || !record->HasBlock()) {
    DoError(mceNoMemory);
    return false;
  }
  {
    const TRawValuesScope units(*this, FDevice->StoreUserValue);
    switch (TDocumentValueReader::ReadValues(*this, value, record->DimX, record->DimY)) {
      case TCellsRead::Read:
        break;
      case TCellsRead::Malformed:
        DoError(mceFileContent);
        return false;
      case TCellsRead::Refused:  // the setter has reported why
        return false;
    }
  }
  if (TDataInstance* loaded = SelectedRecord()) loaded->Loaded = true;
  if (FDevice->GetVirtual()) return true;
  return Download();
}

}  // namespace reefdesk
