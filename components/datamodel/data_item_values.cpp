// Addressing elements and fields in the selected instance's block, the
// checks every accessor runs first, and the numeric getters and setters.
#include "connection/kry_ms_connection.h"
#include "datamodel/data_item.h"
#include "datamodel/device.h"
#include "datamodel/transformations.h"
#include "datamodel/value_codec.h"

namespace reefdesk {

// Decides whether the selected instance can be used, and reports why not. A negative field means
// access to a plain element, which a structured item refuses, just as a plain item refuses a field
// number.
bool TMsBaseData::CheckPreliminariDato(int field, TAccess access) {
  if (FDevice == nullptr) {
    DoError(mceNoDevice);
    return false;
  }
  const TDataInstance* record = SelectedRecord();
  if (FDevice->GetDeviceCount() == 0 || record == nullptr) {
    DoError(mceNoInstance);
    return false;
  }
  // Only reads need loaded data; a value can be written before the first load. As this comes
  // first, reading an undefined instance that was not loaded reports mceNotLoaded.
  if (access == TAccess::Read && !record->Loaded) {
    DoError(mceNotLoaded);
    return false;
  }
  if (!record->Defined) {
    // While loading from a file, undefined instances are passed over silently.
    if (!FDevice->GetLoadingFromFile()) DoError(mceNotDefined);
    return false;
  }
  if ((field >= 0) != GetStructure()) {
    DoError(mceWrongAccess);
    return false;
  }
  if (field >= 0 && field >= StructureCount()) {
    DoError(mceFieldOutOfRange);
    return false;
  }
  return true;
}

// Turns column and row into the address of an element in the selected block. Negative indexes mean
// "not given": a single value accepts them for both, a vector for the row, a matrix for neither.
std::uint8_t* TMsBaseData::GetMemoryPointer(int column, int row) {
  TDataInstance* record = AllocatedRecordOrError();
  if (record == nullptr) return nullptr;
  const bool fits = FDataKind == dkSingle   ? column <= 0 && row <= 0
                    : FDataKind == dkVector ? column >= 0 && row <= 0
                                            : column >= 0 && row >= 0;
  if (!fits) {
    DoError(mceWrongAccess);
    return nullptr;
  }
  std::size_t element = 0;
  if (FDataKind == dkVector) {
    // The limits are those of the instance, which may differ from FDimX and FDimY when the unit's
    // own dimensions were detected.
    if (column >= record->DimX) {
      DoError(mceIndexOutOfRange);
      return nullptr;
    }
    element = static_cast<std::size_t>(column);
  } else if (FDataKind == dkMatrix) {
    if (row >= record->DimY || column >= record->DimX) {
      DoError(mceIndexOutOfRange);
      return nullptr;
    }
    element = static_cast<std::size_t>(row) * static_cast<std::size_t>(record->DimX) +
              static_cast<std::size_t>(column);
  }
  // In a matrix of 4 columns with 2-byte elements, row 2, column 1 is element 9 and starts at byte
  // 18, so the block needs at least 20 bytes. This check guards against a block shorter than its
  // dimensions promise.
  const std::size_t start = element * static_cast<std::size_t>(FDataSize);
  if (start + static_cast<std::size_t>(FDataSize) > record->Block.size()) {
    DoError(mceIndexOutOfRange);
    return nullptr;
  }
  return record->Block.data() + start;
}

// The byte order belongs to the selected instance, so the same item may decode differently from
// one unit to the next. Without an instance the bytes are not taken as big-endian.
std::int64_t TMsBaseData::GetEndianData(const std::uint8_t* bytes, int width, bool isSigned) const {
  const TDataInstance* record = GetInstance(SelectedIndex());
  return ReadRawValue(bytes, width, record != nullptr && record->BigEndian, isSigned);
}

void TMsBaseData::SetEndianData(std::uint8_t* bytes, int width, std::int32_t value) const {
  const TDataInstance* record = GetInstance(SelectedIndex());
  WriteRawValue(bytes, width, record != nullptr && record->BigEndian, value);
}

// Gathers what a numeric access needs: the element, the place and width of the value in it, its
// sign and its transformation. Element keeps pointing to the start of the element even for a
// field, because a write sends the element whole.
bool TMsBaseData::ResolveTarget(int column, int row, int field, std::optional<int> repetition,
                                TAccess access, TTarget& target) {
  if (!CheckPreliminariDato(field, access)) return false;
  target.Element = GetMemoryPointer(column, row);
  if (target.Element == nullptr) return false;
  if (field < 0) {
    target = {target.Element, 0, FDataSize, DataSigned, FTransformation};
    return true;
  }
  const TStructureItem& layout = *FStructureData->GetItem(field);
  // Without a repetition the first entry of an array field is meant, so a plain field goes the
  // same way.
  const int index = repetition.value_or(0);
  if (index < 0 || index >= layout.GetArrayElements()) {
    DoError(mceIndexOutOfRange);
    return false;
  }
  // Entry 3 of a 2-byte array field at offset 6 lies at 6 + 3 * 2 = 12 and needs an element of at
  // least 14 bytes.
  target.Offset = layout.GetItemOffset() + index * layout.GetByteWidth();
  target.Width = layout.GetByteWidth();
  target.Signed = layout.DataSigned;
  target.Transformation = layout.GetTransformation();
  // The layout is the program's; the element size may be the unit's.
  if (target.Offset + target.Width > FDataSize) {
    DoError(mceIndexOutOfRange);
    return false;
  }
  return true;
}

double TMsBaseData::ExtractAndConvertData(const std::uint8_t* bytes, int width, bool isSigned,
                                          TBaseTransformation* transformation) {
  const auto raw = static_cast<double>(GetEndianData(bytes, width, isSigned));
  // Starting from raw makes the unconverted number the result when there is no transformation or
  // conversion is off. A failing Transform is reported, but a number is still returned.
  double result = raw;
  if (transformation != nullptr && FConvertValues &&
      transformation->Transform(raw, result) != trOk) {
    DoError(mceTransformation);
  }
  return result;
}

double TMsBaseData::ReadTarget(int column, int row, int field, std::optional<int> repetition) {
  TTarget target;
  // A refused access gives 0, which cannot be told from a stored zero; the reason goes through
  // DoError.
  if (!ResolveTarget(column, row, field, repetition, TAccess::Read, target)) return 0;
  return ExtractAndConvertData(target.Element + target.Offset, target.Width, target.Signed,
                               target.Transformation);
}

// Converts the value, stores it in the block and, unless loading or delayed, sends it. False means
// the value could not be converted and the block is unchanged. True does not promise that the unit
// has the value, since a missing connection and a failed write also end in true.
bool TMsBaseData::ConvertAndWriteData(double value, std::uint8_t* element, int offset, int width,
                                      TBaseTransformation* transformation, int column, int row) {
  if (ReadOnly) return true;
  double deviceValue = value;
  if (transformation != nullptr && FConvertValues &&
      transformation->AntiTransform(value, deviceValue) != trOk) {
    DoError(mceTransformation);
    return false;
  }
  // The check comes before the block is touched, so a value without a device integer leaves the
  // old bytes in place.
  const std::optional<std::int32_t> raw = DeviceIntegerOf(deviceValue);
  if (!raw) {
    DoError(mceTransformation);
    return false;
  }
  SetEndianData(element + offset, width, *raw);
  // A value from a file stays in the block; it neither reaches the unit nor marks a delayed write
  // as pending.
  if (FDevice->GetLoadingFromFile()) return true;
  if (!RefreshConnectionObject()) {
    DoError(mceNoConnection);
    return true;
  }
  FDevice->UpdateSelectedDevice();
  // The value is stored already, so marking the state is enough: SetDelayedWrite(false) sends the
  // block later.
  if (FDelayState != dsImmediate) {
    FDelayState = dsPending;
    return true;
  }
  if (DoBeforeSetData()) return true;
  // A record is sent whole even if one field changed: for a 2-byte field at offset 4 in a 12-byte
  // record, 12 bytes go out from the record's start. A plain element sends only its own width.
  const bool whole = GetStructure();
  const bool written = WriteElement(whole ? element : element + offset, whole ? FDataSize : width,
                                    column, row, Selector());
  if (written) {
    DoSetData();
  } else {
    DoError(mceWriteFailed, FConnection->GetLastError());
  }
  return true;
}

// Sends one element with the call that suits the data kind; field texts use it as well. It takes
// the column first, while the connection's matrix call wants the row first.
bool TMsBaseData::WriteElement(std::uint8_t* element, int length, int column, int row,
                               int selector) {
  const auto code = static_cast<unsigned>(FSerialCode);
  switch (FDataKind) {
    case dkMatrix:
      return FConnection->SetMatrixElement(this, code, element, length, row, column, selector);
    case dkVector:
      return FConnection->SetVectorElement(this, code, element, length, column, selector);
    case dkSingle:
      break;
  }
  return FConnection->SetData(this, code, element, length, selector);
}

bool TMsBaseData::WriteTarget(double value, int column, int row, int field,
                              std::optional<int> repetition) {
  TTarget target;
  if (!ResolveTarget(column, row, field, repetition, TAccess::Write, target)) return false;
  return ConvertAndWriteData(value, target.Element, target.Offset, target.Width,
                             target.Transformation, column, row);
}

// The getters differ only in the indexes they pass on: -1 stands for a column, row or field that
// does not apply. ReadTarget takes the column before the row, so the matrix getters swap their
// arguments.
double TMsBaseData::GetValue() { return ReadTarget(-1, -1, -1, std::nullopt); }
double TMsBaseData::GetVectorElement(int element) {
  return ReadTarget(element, -1, -1, std::nullopt);
}
double TMsBaseData::GetMatrixElement(int row, int column) {
  return ReadTarget(column, row, -1, std::nullopt);
}
double TMsBaseData::GetField(int field) { return ReadTarget(-1, -1, field, std::nullopt); }
double TMsBaseData::GetVectorField(int element, int field) {
  return ReadTarget(element, -1, field, std::nullopt);
}
double TMsBaseData::GetMatrixField(int row, int column, int field) {
  return ReadTarget(column, row, field, std::nullopt);
}
// The index selects the entry within the array field, while element and row select the record that
// holds it.
double TMsBaseData::GetElementOfArrayInStruct(int index, int field, int element, int row) {
  return ReadTarget(element, row, field, index);
}

// The setters drop the result of WriteTarget, so a caller learns of a failure only through the
// error event.
void TMsBaseData::SetValue(double value) { WriteTarget(value, -1, -1, -1, std::nullopt); }
void TMsBaseData::SetVectorElement(int element, double value) {
  WriteTarget(value, element, -1, -1, std::nullopt);
}
void TMsBaseData::SetMatrixElement(int row, int column, double value) {
  WriteTarget(value, column, row, -1, std::nullopt);
}
void TMsBaseData::SetField(int field, double value) {
  WriteTarget(value, -1, -1, field, std::nullopt);
}
void TMsBaseData::SetVectorField(int element, int field, double value) {
  WriteTarget(value, element, -1, field, std::nullopt);
}
void TMsBaseData::SetMatrixField(int row, int column, int field, double value) {
  WriteTarget(value, column, row, field, std::nullopt);
}
void TMsBaseData::SetElementOfArrayInStruct(double value, int index, int field, int element,
                                            int row) {
  WriteTarget(value, element, row, field, index);
}

// Unlike SelectedRecord, this reports an error when there is no instance or no block, so its
// callers just test for nullptr.
TDataInstance* TMsBaseData::AllocatedRecordOrError() {
  if (FDevice == nullptr) {
    DoError(mceNoDevice);
    return nullptr;
  }
  TDataInstance* record = SelectedRecord();
  if (record == nullptr || !record->HasBlock()) {
    DoError(mceNoMemory);
    return nullptr;
  }
  return record;
}

// Gives the columns of the selected instance's block, not the configured FDimX; 0 means there is
// no block.
int TMsBaseData::GetDetectedDimensionX() {
  const TDataInstance* record = AllocatedRecordOrError();
  return record != nullptr ? record->DimX : 0;
}

int TMsBaseData::GetDetectedDimensionY() {
  const TDataInstance* record = AllocatedRecordOrError();
  return record != nullptr ? record->DimY : 0;
}

bool TMsBaseData::GetLoaded() {
  if (FDevice == nullptr) {
    DoError(mceNoDevice);
    return false;
  }
  const TDataInstance* record = SelectedRecord();
  // A missing instance or block simply counts as not loaded; only a missing device is an error.
  return record != nullptr && record->HasBlock() && record->Loaded;
}

bool TMsBaseData::GetDefined() {
  if (FDevice == nullptr) {
    DoError(mceNoDevice);
    return false;
  }
  const TDataInstance* record = SelectedRecord();
  return record != nullptr && record->Defined;
}

// Makes the same test as AllocatedRecordOrError but reports nothing, so LoadAllData can use it to
// decide whether to allocate.
bool TMsBaseData::IsCurrentMemoryAllocated() const {
  const TDataInstance* record = GetInstance(SelectedIndex());
  return FDevice != nullptr && record != nullptr && record->HasBlock();
}

}  // namespace reefdesk
