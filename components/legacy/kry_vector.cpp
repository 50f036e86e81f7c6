/*
 * Holds a row of numbers that is a vector of its own, one row or one column of a matrix, or a run
 * of addresses. RowIndex and ColIndex decide the type, and the type picks the protocol call for
 * reading and writing. Single writes go through conversion, a veto event and the connection's lock
 * before the cache takes the new value. Values are also stored as hex text in an ini file and
 * taken back from there.
 */
#include "legacy/kry_vector.h"

#include <mutex>

#include "legacy/kry_connection.h"
#include "legacy/kry_ini_file.h"

namespace reefdesk {

TKryVector::TKryVector(std::string name) : TKryArrayData(kdVector, std::move(name)) {}

void TKryVector::SetArrayDimension(int dimension) {
  // The count has one byte in the code word. So 256 becomes 0 and is refused, while 257 becomes 1.
  dimension &= 0xFF;
  if (dimension < 1 || dimension == ColCount) return;
  ColCount = dimension;
  InitValue();
  SetCodeWordCount(dimension);
}

TKryVector::TVectorType TKryVector::GetType() const {
  // A column index takes precedence if both are set, which is why SetType resets the one it does
  // not need.
  if (ColIndex >= 0) return vtMatrixCol;
  return RowIndex >= 0 ? vtMatrixRow : vtSingle;
}

void TKryVector::SetType(TVectorType type) {
  switch (type) {
    case vtSingle:
      RowIndex = ColIndex = -1;
      break;
    case vtMatrixRow:
      ColIndex = -1;
      // An index that is already set is kept; otherwise the vector starts at the first row.
      if (RowIndex < 0) RowIndex = 0;
      break;
    case vtMatrixCol:
      RowIndex = -1;
      if (ColIndex < 0) ColIndex = 0;
      break;
  }
}

void TKryVector::SetRowIndex(int index) {
  // The index can be changed only while the type already matches, so SetType(vtMatrixRow) has to
  // come first.
  if (index >= 0 && GetType() == vtMatrixRow) RowIndex = index;
}

void TKryVector::SetColIndex(int index) {
  if (index >= 0 && GetType() == vtMatrixCol) ColIndex = index;
}

void TKryVector::SetDefaultValues(const std::vector<double>& values) {
  std::vector<double>& defaults = Defaults();
  // The shorter list sets the limit: extra values are ignored, and missing ones leave the old
  // defaults.
  for (std::size_t i = 0; i < values.size() && i < defaults.size(); ++i) defaults[i] = values[i];
}

bool TKryVector::ReadFromDevice(kryserial::TKrySerialProtocol& protocol, int& status) {
  const TCodeWord code = CodeWord();
  std::vector<int>& cache = Cache();
  bool valid = false;
  if (ByAddress) {
    return ReadEachUntilStatus(protocol, ElementCount(), status, [&](int i) {
      // Elements lie one after another: with length 2 and Address 100, element 3 is read at 3 * 2
      // + 100 = 106.
      return protocol.GetByAddress(code, i * GetDataLength() + Address, &cache[i]);
    });
  }
  switch (GetType()) {
    case vtSingle:
      valid = protocol.GetData(code, cache.data());
      break;
    case vtMatrixCol:
      // A column is gathered one element at a time, with i as the row.
      return ReadEachUntilStatus(protocol, ElementCount(), status, [&](int i) {
        return protocol.GetMatrixElement(code, &cache[i], i, ColIndex);
      });
    case vtMatrixRow:
      valid = protocol.GetElement(code & ~kArrayFlag, cache.data(), RowIndex);
      break;
  }
  status = protocol.GetLastStatus();
  return valid;
}

bool TKryVector::WriteToDevice(kryserial::TKrySerialProtocol& protocol,
                               const std::vector<int>& values) {
  const TCodeWord code = CodeWord();
  const int count = ElementCount();
  if (ByAddress) {
    return WriteEach(count, [&](int i) {
      return protocol.SetByAddress(code, i * GetDataLength() + Address, values[i]);
    });
  }
  switch (GetType()) {
    case vtSingle:
      // With SingleElementAccess set, a row or a single vector is written element by element
      // instead of in one call. A column is written that way in either case.
      if (SingleElementAccess)
        return WriteEach(count, [&](int i) { return protocol.SetElement(code, i, values[i]); });
      return protocol.SetVector(code, values.data());
    case vtMatrixCol:
      return WriteEach(
          count, [&](int i) { return protocol.SetMatrixElement(code, i, ColIndex, values[i]); });
    case vtMatrixRow:
      if (SingleElementAccess)
        return WriteEach(
            count, [&](int i) { return protocol.SetMatrixElement(code, RowIndex, i, values[i]); });
      return protocol.SetMatrixRow(code, values.data(), RowIndex);
  }
  return false;
}

bool TKryVector::WriteElementToDevice(kryserial::TKrySerialProtocol& protocol, int index, int raw) {
  const TCodeWord code = CodeWord();
  if (ByAddress) return protocol.SetByAddress(code, index * GetDataLength() + Address, raw);
  switch (GetType()) {
    case vtSingle:
      return protocol.SetElement(code, index, raw);
    case vtMatrixCol:
      return protocol.SetMatrixElement(code, index, ColIndex, raw);
    case vtMatrixRow:
      return protocol.SetMatrixElement(code, RowIndex, index, raw);
  }
  return false;
}

// In a matrix the row number comes first for both types. With key name K, element 5 of column 2
// gives K5_2, and element 5 of row 2 gives K2_5.
std::string TKryVector::ElementKey(int element) const {
  switch (GetType()) {
    case vtSingle:
      break;
    case vtMatrixCol:
      return FileKeyName + std::to_string(element) + "_" + std::to_string(ColIndex);
    case vtMatrixRow:
      return FileKeyName + std::to_string(RowIndex) + "_" + std::to_string(element);
  }
  return FileKeyName + std::to_string(element);
}

double TKryVector::ElementToUser(int element, int raw) {
  TPositionGuard current(FCurrentIndex, element);
  return ConvertToUserIndex(raw, element);
}

TEcuConversion TKryVector::ElementToEcu(int element, double user, int* current) {
  TPositionGuard position(FCurrentIndex, element);
  return TryConvertToEcuIndex(user, element, current);
}

bool TKryVector::GetElementValue(double* out, int index) {
  if (index < 0 || index >= ElementCount()) {
    // The caller gets a defined 0 even for an index out of range.
    if (out != nullptr) *out = 0;
    return false;
  }
  return ReadElementValue(index, out);
}

bool TKryVector::SetElementValue(int index, double user) {
  if (ReadOnly || index < 0 || index >= ElementCount()) return false;
  double previous = 0;
  // The old value is fetched so that the BeforeSetData handler can compare it with the new one
  // before allowing the write.
  GetElementValue(&previous, index);
  if (!DoBeforeSetData(user, previous, index, -1)) return false;
  const TEcuConversion raw = ElementToEcu(index, user, &Cache()[static_cast<std::size_t>(index)]);
  if (RefuseFailedConversion(raw)) return false;
  SetValid(false);
  kryserial::TKrySerialProtocol* protocol = LoadedProtocol();
  // With no protocol the raw value still goes into the cache and the call returns true. The error
  // event is raised, and the datum stays invalid because nothing reached the device.
  if (protocol == nullptr) {
    Cache()[static_cast<std::size_t>(index)] = raw.Raw;
    DoError(true);
    return true;
  }
  bool written = false;
  {
    std::lock_guard lock(GetConnection()->Lock());
    // The lock ends with this block, so the events in FinishWrite run without it.
    written = WriteElementToDevice(*protocol, index, raw.Raw);
  }
  return FinishWrite(written, [&] { Cache()[static_cast<std::size_t>(index)] = raw.Raw; });
}

bool TKryVector::WriteToIni(TKryIniFile& ini) {
  if (const auto rule = IniNameRule()) return *rule;
  // Five header numbers precede the values: type, code word, mask, column and row. An index below
  // 2, including the unset -1, is written as 1; ReadFromIni skips the header and relies on the
  // current settings.
  std::vector<int> tokens = {0xF3 + GetType(), static_cast<int>(CodeWord()), GetDataMask(),
                             ColIndex < 2 ? 1 : ColIndex, RowIndex < 2 ? 1 : RowIndex};
  tokens.insert(tokens.end(), Values().begin(), Values().end());
  ini.WriteString(FileSection, FileKeyName, FormatHexTokens(tokens));
  return true;
}

bool TKryVector::ReadFromIni(TKryIniFile& ini) {
  if (const auto rule = IniNameRule()) return *rule;
  if (!ini.ValueExists(FileSection, FileKeyName)) return false;
  const std::string text = ini.ReadString(FileSection, FileKeyName, "F3 0 0 0 0 0");
  ini.DeleteKey(FileSection, FileKeyName);  // each stored text is taken once
  constexpr std::size_t kHeader = 5;
  const std::optional<std::vector<int>> tokens = ParseHexTokens(text);
  // The key is already gone at this point, even if the text is refused. Too few numbers are
  // refused, and surplus ones at the end are ignored.
  if (!tokens || tokens->size() < kHeader + Values().size()) return false;
  const auto first = tokens->begin() + kHeader;
  return WriteTextValues(std::vector<int>(first, first + ElementCount()));
}

}  // namespace reefdesk
