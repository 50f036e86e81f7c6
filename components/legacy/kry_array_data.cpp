/*
 * Keeps the raw values and defaults of a multi-element datum and moves them between cache, device
 * and ini file. The device transfer and the position-dependent conversions come from the subclass;
 * this code adds locking, validity, mask merging and error handling around them. Values restored
 * from ini text pass WriteTextValues, WriteMaskedEcuValues and WriteEcuValues in turn, except in
 * OldReadFileMode, which changes the cache alone. FValues and FDefaults hold RowCount times
 * ColCount elements, so InitValue must run after a change of dimensions.
 */
#include "legacy/kry_array_data.h"

#include <mutex>

#include "legacy/kry_connection.h"
#include "legacy/kry_ini_file.h"

namespace reefdesk {

TKryArrayData::TKryArrayData(TKind kind, std::string name) : TKrySerialData(kind, std::move(name)) {
  SetCodeWordBits(kArrayFlag, true);
  TKryArrayData::InitValue();
}

void TKryArrayData::InitValue() {
  const auto count = static_cast<std::size_t>(RowCount) * static_cast<std::size_t>(ColCount);
  FValues.assign(count, 0);
  FDefaults.assign(count, 0.0);
  FBackup.reset();
}

void TKryArrayData::RestoreBackup() {
  if (!FBackup) return;
  // A backup of another size dates from other dimensions and would break the element count, so it
  // is dropped instead of restored.
  if (FBackup->size() == FValues.size()) FValues = *FBackup;
  FBackup.reset();
}

bool TKryArrayData::ReadData() {
  if (Valid()) return true;
  SetValid(false);
  if (GetConnection() == nullptr) return false;
  kryserial::TKrySerialProtocol* protocol = LoadedProtocol();
  if (protocol == nullptr) {
    DoError(false);
    return false;
  }
  DoBeforeGetData();
  bool valid = true;
  int status = 0;
  {
    // The lock covers the transfer alone; FinishRead runs after its release. Without a connection
    // valid stays true and status 0, and the cache is unchanged.
    std::lock_guard lock(GetConnection()->Lock());
    if (protocol->IsConnected()) valid = ReadFromDevice(*protocol, status);
  }
  return FinishRead(valid, status);
}

bool TKryArrayData::WriteEcuValues(const std::vector<int>& values) {
  if (values.size() != FValues.size()) return false;
  kryserial::TKrySerialProtocol* protocol = LoadedProtocol();
  if (protocol == nullptr) {
    SetValid(false);
    FValues = values;
    DoError(true);
    return true;
  }
  if (!DoBeforeSetData(0, 0, -1, -1)) return false;
  bool written = false;
  {
    std::lock_guard lock(GetConnection()->Lock());
    written = WriteToDevice(*protocol, values);
  }
  // The cache is not touched here: the update travels to FinishWrite as a callback together with
  // the outcome.
  return FinishWrite(written, [&] { FValues = values; });
}

bool TKryArrayData::WriteMaskedEcuValues(const std::vector<int>& values) {
  if (ReadOnly || values.size() != FValues.size()) return false;
  if (!PartialMask()) return WriteEcuValues(values);
  // Notify is set again before the result is tested, so a failed refresh cannot leave it switched
  // off.
  Notify = false;
  const bool refreshed = Refresh();
  Notify = true;
  if (!refreshed) return false;
  std::vector<int> merged(values.size());
  const int mask = GetDataMask();
  // Bits outside the mask come from the device: mask 0x0F, device value 0xA5 and new value 0x3C
  // give 0xAC.
  for (std::size_t i = 0; i < values.size(); ++i)
    merged[i] = (FValues[i] & ~mask) | (values[i] & mask);
  return WriteEcuValues(merged);
}

// The element must be in range. After a failed read its earlier raw value is put back, and out
// still receives that value converted.
bool TKryArrayData::ReadElementValue(int element, double* out) {
  const int kept = FValues[static_cast<std::size_t>(element)];
  const bool read = ReadData();
  if (!read) FValues[static_cast<std::size_t>(element)] = kept;
  if (out != nullptr) *out = ElementToUser(element, FValues[static_cast<std::size_t>(element)]);
  return read;
}

bool TKryArrayData::ApplyDefault(bool write) {
  // Every element converts, or nothing changes.
  std::vector<int> converted(FValues.size());
  for (int i = 0; i < ElementCount(); ++i) {
    const TEcuConversion raw = ElementToEcu(i, FDefaults[static_cast<std::size_t>(i)],
                                            &FValues[static_cast<std::size_t>(i)]);
    if (!raw) {
      if (write) DoError(true);
      return false;
    }
    converted[static_cast<std::size_t>(i)] = raw.Raw;
  }
  FValues = converted;
  const bool result = write ? WriteEcuValues(FValues) : true;
  if (result) SendDataChanged();
  return result;
}

bool TKryArrayData::StoreToIni(TKryIniFile& ini) {
  if (const auto rule = IniNameRule()) return *rule;
  for (int i = 0; i < ElementCount(); ++i) {
    const int raw = FValues[static_cast<std::size_t>(i)];
    if (StoreUserValue)
      ini.WriteString(FileSection, ElementKey(i), UserValueText(ElementToUser(i, raw)));
    else
      ini.WriteInteger(FileSection, ElementKey(i), raw);
  }
  return true;
}

bool TKryArrayData::RestoreFromIni(TKryIniFile& ini) {
  if (const auto rule = IniNameRule()) return *rule;
  // An element without a usable key keeps its cached value.
  std::vector<int> copy = FValues;
  for (int i = 0; i < ElementCount(); ++i) {
    const std::string key = ElementKey(i);
    const auto element = static_cast<std::size_t>(i);
    if (!ini.ValueExists(FileSection, key)) continue;
    if (StoreUserValue) {
      const std::optional<double> value = ParseUserValue(ini.ReadString(FileSection, key, {}));
      if (!value) continue;
      const TEcuConversion raw = ElementToEcu(i, *value, &FValues[element]);
      if (raw) copy[element] = raw.Raw;
      continue;
    }
    const int raw = ini.ReadInteger(FileSection, key, 0);
    // ReadInteger returns its default for text that is no number, so two reads with different
    // defaults tell it from a real 0: "abc" gives 0 and 1 and is skipped, "0" gives 0 twice.
    if (raw != ini.ReadInteger(FileSection, key, 1)) continue;
    if (!PartialMask()) {
      copy[element] = raw;
    } else {
      // Returns at once while the cache is valid; otherwise it fetches the values whose unmasked
      // bits are kept in the next line.
      ReadData();
      copy[element] = (FValues[element] & ~GetDataMask()) | (raw & GetDataMask());
    }
  }
  if (OldReadFileMode) {
    FValues = copy;
    SendDataChanged();
    return true;
  }
  return WriteTextValues(copy);
}

bool TKryArrayData::WriteTextValues(const std::vector<int>& values) {
  const bool result = WriteMaskedEcuValues(values);
  if (!result) SendDataChanged();
  return result;
}

}  // namespace reefdesk
