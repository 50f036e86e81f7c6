/*
 * Holds one raw device value, standing alone or as an element of a vector or matrix, and converts
 * it for the user and for ini files. RowIndex and ColIndex select the kind, which in turn selects
 * the protocol call and the key. User values are converted and go straight to WriteEcuValue, while
 * raw values from outside are first merged with the device's bits beyond the mask. SetFromBuffer
 * is the path for bytes that were already read elsewhere; it makes no device call.
 */
#include "legacy/kry_number.h"

#include <mutex>

#include "datamodel/transformations.h"
#include "legacy/kry_connection.h"
#include "legacy/kry_ini_file.h"

namespace reefdesk {

// Two-byte values have the low byte first: 0x34, 0x12 give 0x1234, and 0xFF, 0xFF give -1 when
// signed. Any other length uses the first byte alone, so the buffer needs two bytes only for
// length 2.
int RawFromBytes(const unsigned char* bytes, int dataLength, bool isSigned) {
  if (dataLength == 2) {
    const int raw = bytes[0] | (bytes[1] << 8);
    return isSigned ? static_cast<std::int16_t>(raw) : raw;
  }
  return isSigned ? static_cast<std::int8_t>(bytes[0]) : bytes[0];
}

TKryNumber::TKryNumber(std::string name) : TKrySerialData(kdNumber, std::move(name)) {
  InitValue();
}

void TKryNumber::InitValue() {
  FValue = 0;
  DefaultValue = 0;
}

TKryNumber::TNumberType TKryNumber::GetType() const {
  // A negative row index means a single value whatever the column says, which is why the setters
  // never leave a column without a row.
  if (RowIndex < 0) return ntSingle;
  return ColIndex < 0 ? ntVectorElement : ntMatrixElement;
}

void TKryNumber::SetType(TNumberType type) {
  switch (type) {
    case ntSingle:
      RowIndex = ColIndex = -1;
      break;
    case ntVectorElement:
      ColIndex = -1;
      // An index that is already set is kept; a missing one starts at 0.
      if (RowIndex < 0) RowIndex = 0;
      break;
    case ntMatrixElement:
      if (RowIndex < 0) RowIndex = 0;
      if (ColIndex < 0) ColIndex = 0;
      break;
  }
}

void TKryNumber::SetRowIndex(int index) {
  if (index < 0)
    RowIndex = ColIndex = -1;
  else
    RowIndex = index;
}

void TKryNumber::SetColIndex(int index) {
  if (index < 0)
    ColIndex = -1;
  else if (RowIndex >= 0)
    ColIndex = index;
}

// A failed read may have overwritten FValue, so the backup is put back. The output gets a value
// either way, and the return value alone tells whether it is fresh.
bool TKryNumber::ReadValue(double* out) {
  SaveBackup();
  const bool read = ReadData();
  if (!read) RestoreBackup();
  if (out != nullptr) *out = ConvertToUser(FValue);
  return read;
}

double TKryNumber::GetValue() {
  double value = 0;
  ReadValue(&value);
  return value;
}

int TKryNumber::GetUserValueRounded() { return RoundedUserValue(GetUserValue()); }

bool TKryNumber::AcceptEcuValue(const int* raw) {
  if (raw == nullptr) return false;
  FValue = *raw;
  // Marking the value valid makes the next ReadData return it without asking the device.
  SetValid(true);
  return true;
}

bool TKryNumber::ReadData() {
  if (Valid()) return true;
  kryserial::TKrySerialProtocol* protocol = LoadedProtocol();
  if (protocol == nullptr) return true;  // the old value stays as it is
  DoBeforeGetData();
  bool valid = true;
  int status = 0;
  {
    std::lock_guard lock(GetConnection()->Lock());
    if (protocol->IsConnected()) {
      const TCodeWord code = CodeWord();
      // ByAddress takes precedence over the indices, in the write as well.
      if (ByAddress)
        valid = protocol->GetByAddress(code, Address, &FValue);
      else if (GetType() == ntSingle)
        valid = protocol->GetData(code, &FValue);
      else if (GetType() == ntVectorElement)
        valid = protocol->GetElement(code, &FValue, RowIndex);
      else
        valid = protocol->GetMatrixElement(code, &FValue, RowIndex, ColIndex);
      status = protocol->GetLastStatus();
    }
  }
  return FinishRead(valid, status);
}

bool TKryNumber::WriteEcuValue(int raw) {
  SetValid(false);
  kryserial::TKrySerialProtocol* protocol = LoadedProtocol();
  if (protocol == nullptr) {
    // With no protocol the value is kept in the cache and the write reports success, although
    // DoError is called.
    FValue = raw;
    DoError(true);
    return true;
  }
  bool written = false;
  {
    std::lock_guard lock(GetConnection()->Lock());
    const TCodeWord code = CodeWord();
    if (ByAddress)
      written = protocol->SetByAddress(code, Address, raw);
    else if (GetType() == ntSingle)
      written = protocol->SetData(code, raw);
    else if (GetType() == ntVectorElement)
      written = protocol->SetElement(code, RowIndex, raw);
    else
      written = protocol->SetMatrixElement(code, RowIndex, ColIndex, raw);
  }
  return FinishWrite(written, [&] { FValue = raw; });
}

bool TKryNumber::SetValue(double user) {
  if (ReadOnly) {
    // A refused change is still announced, so clients hear of the value that remains.
    SendDataChanged();
    return false;
  }
  // This may read the device, so the conversion below receives a current raw value in FValue where
  // one can be had.
  const double previous = GetValue();
  if (!DoBeforeSetData(user, previous, -1, -1)) return false;
  const TEcuConversion raw = TryConvertToEcu(user, &FValue);
  if (RefuseFailedConversion(raw)) return false;
  return WriteEcuValue(raw.Raw);
}

// Reads the device value again and keeps its bits outside DataMask; false
// when it cannot be read.
bool TKryNumber::MergeWithDevice(int& raw) {
  // A full mask replaces every bit, so no device read is needed.
  if (!PartialMask()) return true;
  Notify = false;
  const bool refreshed = Refresh();
  // Set again before the result is tested, so that a failed refresh does not leave it off.
  Notify = true;
  if (!refreshed) return false;
  // With mask 0xF0, device value 0x1234 and raw 0x56 the result is 0x1254.
  raw = (FValue & ~GetDataMask()) | (raw & GetDataMask());
  return true;
}

bool TKryNumber::WriteMaskedEcuValue(int raw) {
  if (ReadOnly || !DoBeforeSetData(0, 0, -1, -1)) return false;
  if (!MergeWithDevice(raw)) return false;
  return WriteEcuValue(raw);
}

bool TKryNumber::WriteData() {
  if (!DoBeforeSetData(0, 0, -1, -1)) return false;
  // A copy is needed because the refresh inside MergeWithDevice overwrites FValue, and with it the
  // value to be written.
  int pending = FValue;
  if (!MergeWithDevice(pending)) return false;
  return WriteEcuValue(pending);
}

// The buffer must hold as many bytes as the data length. The two hooks surround the change as they
// would surround a read.
void TKryNumber::SetFromBuffer(const unsigned char* buffer) {
  DoBeforeGetData();
  FValue = RawFromBytes(buffer, GetDataLength(), GetSigned());
  DoGetData();
}

bool TKryNumber::ApplyDefault(bool write) {
  // DefaultValue is in user units. If it does not convert, FValue stays as it was, and the error
  // is raised only when a write was asked for.
  const TEcuConversion raw = TryConvertToEcu(DefaultValue, &FValue);
  if (!raw) {
    if (write) DoError(true);
    return false;
  }
  FValue = raw.Raw;
  const bool result = write ? WriteEcuValue(FValue) : true;
  if (result) SendDataChanged();
  return result;
}

// A vector element appends its index, a matrix element row and column: "Key3", "Key1_2".
// TKryMatrix builds its keys in the same form.
std::string TKryNumber::ElementKey() const {
  switch (GetType()) {
    case ntSingle:
      return FileKeyName;
    case ntVectorElement:
      return FileKeyName + std::to_string(RowIndex);
    case ntMatrixElement:
      break;
  }
  return FileKeyName + std::to_string(RowIndex) + "_" + std::to_string(ColIndex);
}

bool TKryNumber::StoreToIni(TKryIniFile& ini) {
  if (const auto rule = IniNameRule()) return *rule;
  if (StoreUserValue)
    ini.WriteString(FileSection, ElementKey(), UserValueText(GetUserValue()));
  else
    ini.WriteInteger(FileSection, ElementKey(), FValue);
  return true;
}

bool TKryNumber::RestoreFromIni(TKryIniFile& ini) {
  if (const auto rule = IniNameRule()) return *rule;
  const std::string key = ElementKey();
  if (!ini.ValueExists(FileSection, key)) return false;
  bool result = false;
  if (StoreUserValue) {
    const std::optional<double> value = ParseUserValue(ini.ReadString(FileSection, key, {}));
    if (!value) return false;
    // This mode changes the cache and announces it, without a device write or the read-only check
    // in SetValue.
    if (OldReadFileMode) {
      const TEcuConversion raw = TryConvertToEcu(*value, &FValue);
      if (!raw) return false;
      FValue = raw.Raw;
      SendDataChanged();
      return true;
    }
    result = SetValue(*value);
  } else {
    const int raw = ini.ReadInteger(FileSection, key, 0);
    // Differing results for the defaults 0 and 1 mean that the text is no number.
    if (raw != ini.ReadInteger(FileSection, key, 1)) return false;
    if (OldReadFileMode) {
      FValue = raw;
      SendDataChanged();
      return true;
    }
    result = WriteMaskedEcuValue(raw);
  }
  if (!result) SendDataChanged();
  return result;
}

bool TKryNumber::WriteToIni(TKryIniFile& ini) {
  if (const auto rule = IniNameRule()) return *rule;
  // The value is the sixth token, after type, CodeWord, mask, column and row; an index below 2,
  // including -1 for none, is written as 1.
  const std::vector<int> tokens = {0xF0 + GetType(),
                                   static_cast<int>(CodeWord()),
                                   GetDataMask(),
                                   ColIndex < 2 ? 1 : ColIndex,
                                   RowIndex < 2 ? 1 : RowIndex,
                                   FValue};
  ini.WriteString(FileSection, FileKeyName, FormatHexTokens(tokens));
  return true;
}

bool TKryNumber::ReadFromIni(TKryIniFile& ini) {
  if (const auto rule = IniNameRule()) return *rule;
  if (!ini.ValueExists(FileSection, FileKeyName)) return false;
  const std::string text = ini.ReadString(FileSection, FileKeyName, "F0 0 0 0 0 0");
  ini.DeleteKey(FileSection, FileKeyName);  // each stored text is taken once
  const std::optional<std::vector<int>> tokens = ParseHexTokens(text);
  // The five tokens before the value must be present but are not compared with this number's own
  // settings.
  if (!tokens || tokens->size() < 6) return false;
  const bool result = WriteMaskedEcuValue((*tokens)[5]);
  if (!result) SendDataChanged();
  return result;
}

}  // namespace reefdesk
