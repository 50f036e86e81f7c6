// What the vector and the matrix share: a cache of raw values (row by row),
// their default values and backup, the read and write frames around the
// shape's own library calls, and the ini storage one key per element.
#pragma once

#include "legacy/kry_serial_data.h"

namespace reefdesk {

class TKryArrayData : public TKrySerialData {
 public:
  bool ByAddress = false;
  int Address = 0;
  bool SingleElementAccess = false;

  // The cached raw values and the default values, row by row.
  const std::vector<int>& Values() const { return FValues; }
  const std::vector<double>& DefaultValues() const { return FDefaults; }

  // Writes the whole value (as many values as the cache holds, else false).
  bool WriteEcuValues(const std::vector<int>& values);
  // Writes only the bits of DataMask, keeping the device's others.
  bool WriteMaskedEcuValues(const std::vector<int>& values);

  bool ReadData() override;
  bool WriteData() override { return WriteEcuValues(FValues); }
  void SaveBackup() override { FBackup = FValues; }
  void DiscardBackup() override { FBackup.reset(); }
  void RestoreBackup() override;
  bool StoreToIni(TKryIniFile& ini) override;
  bool RestoreFromIni(TKryIniFile& ini) override;
  void SetFromBuffer(const unsigned char*) override {}
  bool ApplyDefault(bool write) override;

 protected:
  TKryArrayData(TKind kind, std::string name);

  // Holds a current position (index, row or column) for the length of a
  // conversion, so that conversion handlers can tell which element it is.
  class TPositionGuard {
   public:
    TPositionGuard(int& position, int value) : FPosition(position) { FPosition = value; }
    ~TPositionGuard() { FPosition = -1; }
    TPositionGuard(const TPositionGuard&) = delete;
    TPositionGuard& operator=(const TPositionGuard&) = delete;

   private:
    int& FPosition;
  };

  void InitValue() override;
  int ElementCount() const { return static_cast<int>(FValues.size()); }
  std::vector<int>& Cache() { return FValues; }
  std::vector<double>& Defaults() { return FDefaults; }

  // The shape's library calls of a read and of a whole write, made under the
  // lock; `status` is the library's last status after the read.
  virtual bool ReadFromDevice(kryserial::TKrySerialProtocol& protocol, int& status) = 0;
  virtual bool WriteToDevice(kryserial::TKrySerialProtocol& protocol,
                             const std::vector<int>& values) = 0;
  // The ini key of an element.
  virtual std::string ElementKey(int element) const = 0;
  // An element's conversions, with the current position set meanwhile.
  virtual double ElementToUser(int element, int raw) = 0;
  virtual TEcuConversion ElementToEcu(int element, double user, int* current) = 0;

  // Reads element `element` again; on failure it keeps its cached value. The
  // user value (converted either way) goes to out; the result is the read's.
  bool ReadElementValue(int element, double* out);
  // The end of ReadFromIni: the masked write, WM_DATACHANGED when it fails.
  bool WriteTextValues(const std::vector<int>& values);
  // Reads element i by i until the library reports a status.
  template <typename ReadOne>
  static bool ReadEachUntilStatus(kryserial::TKrySerialProtocol& protocol, int count, int& status,
                                  ReadOne readOne) {
    bool valid = true;
    for (int i = 0; i < count; ++i) {
      valid = readOne(i) && valid;
      status = protocol.GetLastStatus();
      if (status != 0) break;
    }
    return valid;
  }
  // Writes element i by i, all of them; true when every write succeeded.
  template <typename WriteOne>
  static bool WriteEach(int count, WriteOne writeOne) {
    bool valid = true;
    for (int i = 0; i < count; ++i) valid = writeOne(i) && valid;
    return valid;
  }

 private:
  std::vector<int> FValues;
  std::vector<double> FDefaults;
  std::optional<std::vector<int>> FBackup;
};

}  // namespace reefdesk
