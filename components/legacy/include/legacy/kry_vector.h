// TKryVector: a vector datum, or one row or one column of a matrix datum.
#pragma once

#include "legacy/kry_array_data.h"

namespace reefdesk {

class TKryVector : public TKryArrayData {
 public:
  enum TVectorType { vtSingle, vtMatrixRow, vtMatrixCol };

  explicit TKryVector(std::string name = {});

  int GetArrayDimension() const { return ColCount; }
  // 1..255 elements (low 8 bits kept); the cache starts again at 0.
  void SetArrayDimension(int dimension);
  // ColIndex >= 0: a matrix column; RowIndex >= 0: a matrix row; else whole.
  TVectorType GetType() const;
  void SetType(TVectorType type);
  int GetRowIndex() const { return RowIndex; }
  void SetRowIndex(int index);  // only while a matrix row
  int GetColIndex() const { return ColIndex; }
  void SetColIndex(int index);  // only while a matrix column
  // The element being converted, -1 outside a conversion.
  int CurrentIndex() const { return FCurrentIndex; }

  // Default values: element i is kept while i < ArrayDimension.
  void SetDefaultValues(const std::vector<double>& values);

  // One element in user units; false for an index outside the vector (out
  // becomes 0) or a failed read (out from the cached value).
  bool GetElementValue(double* out, int index);
  bool SetElementValue(int index, double user);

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
  bool WriteElementToDevice(kryserial::TKrySerialProtocol& protocol, int index, int raw);

  int FCurrentIndex = -1;
};

}  // namespace reefdesk
