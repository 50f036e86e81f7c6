// TKryMatrix: a matrix datum of RowCount rows of ColCount values; a single
// row or column is a vector-shaped matrix, 1 x 1 a single value.
#pragma once

#include "legacy/kry_array_data.h"

namespace reefdesk {

class TKryMatrix : public TKryArrayData {
 public:
  enum TMatrixType { mtSingle, mtVector, mtMatrix };

  explicit TKryMatrix(std::string name = {});

  int GetColCount() const { return ColCount; }
  int GetRowCount() const { return RowCount; }
  // 1..255 (low 8 bits kept); the cache starts again at 0 and the clients
  // get WM_CHANGEDATADIM. Only the column count enters the CodeWord.
  void SetColCount(int count);
  void SetRowCount(int count);
  TMatrixType GetType() const;
  void SetType(TMatrixType type);
  // The element being converted, -1 outside a conversion.
  int CurrentRow() const { return FCurrentRow; }
  int CurrentCol() const { return FCurrentCol; }
  // The cached raw value of one element (row and col inside the matrix).
  int Element(int row, int col) const { return Values()[Position(row, col)]; }

  // Default values: RowCount x ColCount row by row of a matrix of `rows` x
  // `cols` values; only elements inside the current dimensions are kept.
  void SetDefaultValues(int rows, int cols, const std::vector<double>& values);

  bool GetElementValue(double* out, int row, int col);
  bool SetElementValue(int row, int col, double user);

  bool ReadFromIni(TKryIniFile& ini) override;
  bool WriteToIni(TKryIniFile& ini) override;

 protected:
  bool ReadFromDevice(kryserial::TKrySerialProtocol& protocol, int& status) override;
  bool WriteToDevice(kryserial::TKrySerialProtocol& protocol,
                     const std::vector<int>& values) override;
  std::string ElementKey(int element) const override;
  double ElementToUser(int element, int raw) override;
  TEcuConversion ElementToEcu(int element, double user, int* current) override;

 private:
  std::size_t Position(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(ColCount) +
           static_cast<std::size_t>(col);
  }
  bool Inside(int row, int col) const {
    return row >= 0 && row < RowCount && col >= 0 && col < ColCount;
  }
  void DimensionsChanged();
  bool WriteElementToDevice(kryserial::TKrySerialProtocol& protocol, int row, int col, int raw);

  int FCurrentRow = -1;
  int FCurrentCol = -1;
};

}  // namespace reefdesk
