/*
 * Maps a matrix, a vector or a single value onto device calls and ini text. RowCount and ColCount
 * decide the shape, and the shape decides which protocol call and which key form is used, unless
 * ByAddress selects plain addresses. The cache is laid out row by row, while the compact ini text
 * lists its values column by column. Whole transfers run under the lock that the base class takes;
 * SetElementValue takes it itself for its single element. A change of dimensions resets all values
 * before clients hear of it.
 */
#include "legacy/kry_matrix.h"

#include <mutex>

#include "legacy/kry_connection.h"
#include "legacy/kry_ini_file.h"

namespace reefdesk {

TKryMatrix::TKryMatrix(std::string name) : TKryArrayData(kdMatrix, std::move(name)) {}

// InitValue comes first so that clients reacting to the message find arrays of the new size; the
// old values are lost.
void TKryMatrix::DimensionsChanged() {
  InitValue();
  NotifyClients(WM_CHANGEDATADIM, static_cast<quintptr>(ColCount), RowCount);
}

void TKryMatrix::SetColCount(int count) {
  // Only the low byte counts: 256 becomes 0 and is refused, 257 becomes 1.
  count &= 0xFF;
  if (count < 1 || count == ColCount) return;
  ColCount = count;
  SetCodeWordCount(count);
  DimensionsChanged();
}

void TKryMatrix::SetRowCount(int count) {
  count &= 0xFF;
  if (count < 1 || count == RowCount) return;
  RowCount = count;
  DimensionsChanged();
}

TKryMatrix::TMatrixType TKryMatrix::GetType() const {
  if (RowCount == 1 && ColCount == 1) return mtSingle;
  if (RowCount > 1 && ColCount > 1) return mtMatrix;
  return mtVector;
}

void TKryMatrix::SetType(TMatrixType type) {
  switch (type) {
    case mtSingle:
      RowCount = ColCount = 1;
      break;
    case mtVector:
      // An existing vector keeps its direction and length; the preset applies to a single value or
      // a full matrix.
      if ((RowCount == 1 && ColCount == 1) || (RowCount > 1 && ColCount > 1)) {
        ColCount = 5;
        RowCount = 1;
      }
      break;
    case mtMatrix:
      if (ColCount <= 1) ColCount = 5;
      if (RowCount <= 1) RowCount = 4;
      break;
  }
  DimensionsChanged();
}

void TKryMatrix::SetDefaultValues(int rows, int cols, const std::vector<double>& values) {
  if (rows < 0 || cols < 0) return;
  std::vector<double>& defaults = Defaults();
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      // The source is ordered by the caller's column count, not the matrix's: with cols 3, row 1
      // starts at values[3]. Positions outside the matrix are skipped, and a source that is too
      // short leaves the remaining defaults as they were.
      const auto source = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                          static_cast<std::size_t>(col);
      if (source >= values.size()) return;
      if (Inside(row, col)) defaults[Position(row, col)] = values[source];
    }
  }
}

bool TKryMatrix::ReadFromDevice(kryserial::TKrySerialProtocol& protocol, int& status) {
  const TCodeWord code = CodeWord();
  // Reads of single elements go out without the array flag; reads of a whole vector or row keep
  // it.
  const TCodeWord single = code & ~kArrayFlag;
  std::vector<int>& cache = Cache();
  bool valid = true;
  if (ByAddress) {
    for (int row = 0; row < RowCount && status == 0; ++row) {
      // The read stands before "&& valid", so an earlier failure is remembered without skipping
      // this row; only a nonzero status ends the loop.
      valid = ReadEachUntilStatus(
                  protocol, ColCount, status,
                  [&](int col) {
                    // The address is a byte offset from Address: element 3 of length 2 lies 6
                    // bytes on.
                    return protocol.GetByAddress(
                        code, static_cast<int>(Position(row, col)) * GetDataLength() + Address,
                        &cache[Position(row, col)]);
                  }) &&
              valid;
    }
    return valid;
  }
  if (RowCount == 1 && ColCount == 1) {
    valid = protocol.GetData(single, &cache[0]);
  } else if (ColCount < 2) {
    return ReadEachUntilStatus(protocol, RowCount, status, [&](int row) {
      return protocol.GetElement(single, &cache[Position(row, 0)], row);
    });
  } else if (RowCount == 1) {
    valid = protocol.GetData(code, cache.data());
  } else {
    return ReadEachUntilStatus(protocol, RowCount, status, [&](int row) {
      // One call for each row, aimed at the row's first element, which relies on a row's values
      // lying next to each other in the cache.
      return protocol.GetElement(code, &cache[Position(row, 0)], row);
    });
  }
  // Reached by the branches with one call; the others return earlier, having handed status to
  // ReadEachUntilStatus.
  status = protocol.GetLastStatus();
  return valid;
}

bool TKryMatrix::WriteToDevice(kryserial::TKrySerialProtocol& protocol,
                               const std::vector<int>& values) {
  const TCodeWord code = CodeWord();
  const auto at = [&](int row, int col) { return values[Position(row, col)]; };
  if (ByAddress) {
    return WriteEach(ElementCount(), [&](int i) {
      return protocol.SetByAddress(code, i * GetDataLength() + Address, values[i]);
    });
  }
  if (RowCount == 1 && ColCount == 1) return protocol.SetData(code, at(0, 0));
  if (ColCount < 2)
    return WriteEach(RowCount, [&](int row) { return protocol.SetElement(code, row, at(row, 0)); });
  if (RowCount == 1) {
    // SingleElementAccess replaces the block transfer by one call per element, here and for the
    // matrix below.
    if (SingleElementAccess)
      return WriteEach(ColCount,
                       [&](int col) { return protocol.SetElement(code, col, at(0, col)); });
    return protocol.SetVector(code, values.data());
  }
  if (SingleElementAccess) {
    return WriteEach(ElementCount(), [&](int i) {
      // With 4 columns, i = 6 is row 1, column 2.
      const int row = i / ColCount, col = i % ColCount;
      return protocol.SetMatrixElement(code, row, col, at(row, col));
    });
  }
  return WriteEach(RowCount, [&](int row) {
    return protocol.SetMatrixRow(code, &values[Position(row, 0)], row);
  });
}

bool TKryMatrix::WriteElementToDevice(kryserial::TKrySerialProtocol& protocol, int row, int col,
                                      int raw) {
  const TCodeWord code = CodeWord();
  if (ByAddress)
    return protocol.SetByAddress(
        code, static_cast<int>(Position(row, col)) * GetDataLength() + Address, raw);
  // The order of the tests matters: once matrix and single value are ruled out, one column means
  // that the row is the index, and what remains is a single row indexed by column.
  if (RowCount >= 2 && ColCount >= 2) return protocol.SetMatrixElement(code, row, col, raw);
  if (RowCount == 1 && ColCount == 1) return protocol.SetData(code, raw);
  if (ColCount < 2) return protocol.SetElement(code, row, raw);
  return protocol.SetElement(code, col, raw);
}

// With the key name "Map" a single value is stored as "Map", element 3 of a vector in either
// direction as "Map3", and row 1, column 2 of a matrix as "Map1_2".
std::string TKryMatrix::ElementKey(int element) const {
  const int row = element / ColCount, col = element % ColCount;
  switch (GetType()) {
    case mtSingle:
      return FileKeyName;
    case mtVector:
      return FileKeyName + std::to_string(ColCount < 2 ? row : col);
    case mtMatrix:
      break;
  }
  return FileKeyName + std::to_string(row) + "_" + std::to_string(col);
}

double TKryMatrix::ElementToUser(int element, int raw) {
  // Both guards live until the return, so the conversion runs while they hold the element's row
  // and column.
  TPositionGuard row(FCurrentRow, element / ColCount);
  TPositionGuard col(FCurrentCol, element % ColCount);
  return ConvertToUser(raw);
}

TEcuConversion TKryMatrix::ElementToEcu(int element, double user, int* current) {
  TPositionGuard row(FCurrentRow, element / ColCount);
  TPositionGuard col(FCurrentCol, element % ColCount);
  return TryConvertToEcu(user, current);
}

bool TKryMatrix::GetElementValue(double* out, int row, int col) {
  if (!Inside(row, col)) return false;
  return ReadElementValue(static_cast<int>(Position(row, col)), out);
}

bool TKryMatrix::SetElementValue(int row, int col, double user) {
  if (ReadOnly || !Inside(row, col)) return false;
  double previous = 0;
  // The result is ignored: after a failed read, previous holds the cached value converted. The
  // read also refreshes the raw value that the conversion below receives.
  GetElementValue(&previous, row, col);
  if (!DoBeforeSetData(user, previous, row, col)) return false;
  const std::size_t element = Position(row, col);
  const TEcuConversion raw = ElementToEcu(static_cast<int>(element), user, &Cache()[element]);
  if (RefuseFailedConversion(raw)) return false;
  // Validity is given up after the conversion has succeeded, so a refused value does not discard
  // it.
  SetValid(false);
  if (GetConnection() == nullptr) {
    // Without a connection object the value is kept in the cache and counts as set; with one whose
    // protocol is missing, the call fails and the cache stays.
    Cache()[element] = raw.Raw;
    return true;
  }
  kryserial::TKrySerialProtocol* protocol = LoadedProtocol();
  if (protocol == nullptr) {
    DoError(true);
    return false;
  }
  bool written = false;
  {
    std::lock_guard lock(GetConnection()->Lock());
    written = WriteElementToDevice(*protocol, row, col, raw.Raw);
  }
  return FinishWrite(written, [&] { Cache()[element] = raw.Raw; });
}

bool TKryMatrix::WriteToIni(TKryIniFile& ini) {
  if (const auto rule = IniNameRule()) return *rule;
  std::vector<int> tokens = {0xF6 + GetType(), static_cast<int>(CodeWord()), GetDataMask(),
                             ColCount, RowCount};
  // Values follow the five header tokens column by column: a 2 by 2 matrix is written as (0,0),
  // (1,0), (0,1), (1,1). ReadFromIni depends on this order.
  for (int col = 0; col < ColCount; ++col)
    for (int row = 0; row < RowCount; ++row) tokens.push_back(Element(row, col));
  ini.WriteString(FileSection, FileKeyName, FormatHexTokens(tokens));
  return true;
}

bool TKryMatrix::ReadFromIni(TKryIniFile& ini) {
  if (const auto rule = IniNameRule()) return *rule;
  if (!ini.ValueExists(FileSection, FileKeyName)) return false;
  const std::string text = ini.ReadString(FileSection, FileKeyName, "F3 0 0 1 1 0");
  ini.DeleteKey(FileSection, FileKeyName);  // each stored text is taken once
  constexpr std::size_t kHeader = 5;
  const std::optional<std::vector<int>> tokens = ParseHexTokens(text);
  if (!tokens || tokens->size() < kHeader) return false;
  // The text's own dimensions order its values; where they differ from the
  // matrix's, only the overlap is taken and the rest keeps its cached value.
  const auto textCols = static_cast<std::uint32_t>((*tokens)[3]);
  const auto textRows = static_cast<std::uint32_t>((*tokens)[4]);
  // The product is formed in 64 bits, because 0x10000 times 0x10000 would be 0 in 32 bits and
  // pass. The test keeps the token index below within the text.
  if (static_cast<std::uint64_t>(textCols) * textRows > tokens->size() - kHeader) return false;
  std::vector<int> values = Values();
  // With 4 rows in the text, row 1 of column 2 is token 5 + 2 * 4 + 1 = 14.
  for (std::uint32_t col = 0; col < textCols && col < static_cast<std::uint32_t>(ColCount); ++col)
    for (std::uint32_t row = 0; row < textRows && row < static_cast<std::uint32_t>(RowCount); ++row)
      values[Position(static_cast<int>(row), static_cast<int>(col))] =
          (*tokens)[kHeader + static_cast<std::size_t>(col) * textRows + row];
  return WriteTextValues(values);
}

}  // namespace reefdesk
