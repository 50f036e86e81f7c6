// TKryNumber: one value of a device, alone or as an element of a vector or
// matrix datum, read and written through the connection's protocol object.
#pragma once

#include "legacy/kry_serial_data.h"

namespace reefdesk {

class TKryNumber : public TKrySerialData {
 public:
  enum TNumberType { ntSingle, ntVectorElement, ntMatrixElement };

  explicit TKryNumber(std::string name = {});

  // The shape follows the indexes: RowIndex < 0 single; RowIndex only: an
  // element of a vector datum; both: an element of a matrix datum.
  TNumberType GetType() const;
  void SetType(TNumberType type);
  int GetRowIndex() const { return RowIndex; }
  void SetRowIndex(int index);  // negative: both indexes -1
  int GetColIndex() const { return ColIndex; }
  void SetColIndex(int index);  // kept only while RowIndex >= 0

  bool ByAddress = false;
  int Address = 0;
  double DefaultValue = 0;

  // The cached raw value.
  int CachedValue() const { return FValue; }

  // Reads when the cache is not valid; the old value stays on failure.
  bool ReadValue(double* out);
  // ReadValue's value, whether or not the read succeeded.
  double GetValue();
  // Converts and writes; false when read-only, refused or failed.
  bool SetValue(double user);
  bool WriteEcuValue(int raw);
  // Writes only the bits of DataMask, keeping the device's others.
  bool WriteMaskedEcuValue(int raw);
  // Takes the raw value as read, without bus traffic.
  bool AcceptEcuValue(const int* raw);
  // The cached value converted, without bus traffic.
  double GetUserValue() { return ConvertToUser(FValue); }
  int GetUserValueRounded();

  bool ReadData() override;
  bool WriteData() override;
  void SaveBackup() override { FBackup = FValue; }
  void DiscardBackup() override {}
  void RestoreBackup() override { FValue = FBackup; }
  bool StoreToIni(TKryIniFile& ini) override;
  bool RestoreFromIni(TKryIniFile& ini) override;
  void SetFromBuffer(const unsigned char* buffer) override;
  bool ApplyDefault(bool write) override;
  bool ReadFromIni(TKryIniFile& ini) override;
  bool WriteToIni(TKryIniFile& ini) override;

 protected:
  void InitValue() override;

 private:
  std::string ElementKey() const;
  bool MergeWithDevice(int& raw);

  int FValue = 0;
  int FBackup = 0;
};

// The raw value of the first one or two bytes (little-endian), sign-extended
// when signed.
int RawFromBytes(const unsigned char* bytes, int dataLength, bool isSigned);

}  // namespace reefdesk
