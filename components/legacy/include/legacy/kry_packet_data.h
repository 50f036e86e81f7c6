// TKryPacketData: a read-only value cut out of a data packet at Offset. It
// reads the packet on demand and, while Active, is delivered every
// TimeInterval by its data refresher.
#pragma once

#include "legacy/kry_serial_data.h"

namespace reefdesk {

class TDataRefresher;

class TKryPacketData : public TKrySerialData {
 public:
  // Room a packet read is given, in bytes.
  static constexpr int kPacketRoom = 251;

  explicit TKryPacketData(std::string name = {});
  ~TKryPacketData() override;

  int GetTimeInterval() const { return FTimeInterval; }
  void SetTimeInterval(int ms);  // below 20 ignored; a registration follows
  int Offset = 0;
  bool GetActive() const { return FActive; }
  void SetActive(bool active);
  TDataRefresher* GetDataRefresher() const { return FDataRefresher; }
  void SetDataRefresher(TDataRefresher* refresher);
  bool Registered() const { return FRegistered; }

  int CachedValue() const { return FValue; }
  double GetUserValue() { return ConvertToUser(FValue); }
  // The user value rounded half up to a whole number.
  int GetUserValueRounded();

  // Reads the packet every time, through the refresher's connection.
  bool ReadData() override;
  // Takes the value at Offset of a buffer laid out as [32-bit received
  // length][bytes]; a value beyond the received bytes is not taken.
  void SetFromBuffer(const unsigned char* buffer) override;

  // Read-only: these do nothing.
  bool WriteData() override { return false; }
  void SaveBackup() override {}
  void DiscardBackup() override {}
  void RestoreBackup() override {}
  bool StoreToIni(TKryIniFile&) override { return false; }
  bool RestoreFromIni(TKryIniFile&) override { return false; }
  bool ApplyDefault(bool) override { return false; }
  bool ReadFromIni(TKryIniFile&) override { return false; }
  bool WriteToIni(TKryIniFile&) override { return false; }

 protected:
  void InitValue() override { FValue = 0; }
  void Notification(TComponent* removed) override;

 private:
  void ApplyActive();

  int FValue = 0;
  int FTimeInterval = 1000;
  bool FActive = false;
  bool FRegistered = false;
  kryserial::TCodeWord FRegisteredKey = 0;
  TDataRefresher* FDataRefresher = nullptr;
};

}  // namespace reefdesk
