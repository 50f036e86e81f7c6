/*
 * Keeps one number cut out of a received packet, refreshed at the pace of a refresher object.
 * Setting the refresher or the active state registers the datum once, then resumes or suspends it.
 * ReadData fetches a packet through the refresher's connection into a buffer headed by its length,
 * and SetFromBuffer takes the value out at Offset and raises the events.
 */
#include "legacy/kry_packet_data.h"

#include <cstring>
#include <mutex>

#include "legacy/data_refresher.h"
#include "legacy/kry_connection.h"
#include "legacy/kry_number.h"

namespace reefdesk {

TKryPacketData::TKryPacketData(std::string name) : TKrySerialData(kdPacket, std::move(name)) {
  SetCodeWordBits(kPacketFlag, true);
  ReadOnly = true;
}

int TKryPacketData::GetUserValueRounded() { return RoundedUserValue(GetUserValue()); }

TKryPacketData::~TKryPacketData() {
  if (FRegistered && FDataRefresher != nullptr)
    FDataRefresher->RemoveRefresh(this, FRegisteredKey, -1);
}

void TKryPacketData::SetTimeInterval(int ms) {
  // Shorter intervals are ignored and the earlier one stays in force.
  if (ms < 20) return;
  FTimeInterval = ms;
  if (FRegistered && FDataRefresher != nullptr)
    FDataRefresher->AddRefresh(this, FTimeInterval, FRegisteredKey, -1);
}

void TKryPacketData::SetActive(bool active) {
  FActive = active;
  ApplyActive();
}

void TKryPacketData::ApplyActive() {
  if (FDataRefresher == nullptr) return;
  if (!FRegistered) {
    // The key is stored because the code word can change later, for example through SetSigned,
    // while removal must name the key used here.
    FRegisteredKey = CodeWord();
    FRegistered = FDataRefresher->AddRefresh(this, FTimeInterval, FRegisteredKey, -1);
  }
  if (FActive)
    FDataRefresher->ResumeRefresh(this, FRegisteredKey, -1);
  else
    FDataRefresher->SuspendRefresh(this, FRegisteredKey, -1);
}

void TKryPacketData::SetDataRefresher(TDataRefresher* refresher) {
  if (FDataRefresher != nullptr) {
    if (FRegistered) FDataRefresher->RemoveRefresh(this, FRegisteredKey, -1);
    RemoveFreeNotification(FDataRefresher);
  }
  FDataRefresher = refresher;
  FRegistered = false;
  if (refresher != nullptr) FreeNotification(refresher);
  ApplyActive();
}

void TKryPacketData::Notification(TComponent* removed) {
  TKrySerialData::Notification(removed);
  if (FDataRefresher != nullptr && static_cast<TComponent*>(FDataRefresher) == removed) {
    FDataRefresher = nullptr;
    FActive = false;
    FRegistered = false;
  }
}

bool TKryPacketData::ReadData() {
  SetValid(false);
  if (FDataRefresher == nullptr) return false;
  TKryConnection* connection = FDataRefresher->GetConnection();
  if (connection == nullptr || !connection->LoadDll()) return false;
  kryserial::TKrySerialProtocol* protocol = connection->Protocol();
  // One integer for the length, then room plus one byte, rounded up to whole integers: a room of
  // 10 would give (10 + 1 + 3) / 4 = 3.
  std::int32_t buffer[1 + (kPacketRoom + 1 + 3) / 4] = {};
  auto* data = reinterpret_cast<unsigned char*>(buffer + 1);
  int length = kPacketRoom;
  bool read = false;
  int status = 0;
  {
    std::lock_guard lock(connection->Lock());
    if (!protocol->IsConnected()) return false;
    read = protocol->GetPacket(CodeWord(), data, &length);
    // Read under the same lock, so the status belongs to this packet.
    status = protocol->GetLastStatus();
  }
  SetValid(read);
  if (read) {
    buffer[0] = std::clamp(length, 0, kPacketRoom);
    SetFromBuffer(reinterpret_cast<const unsigned char*>(buffer));
  } else {
    DoError(false);
  }
  if (status != 0) DoStatus(status);
  return Valid();
}

void TKryPacketData::SetFromBuffer(const unsigned char* buffer) {
  std::int32_t received = 0;
  std::memcpy(&received, buffer, sizeof received);
  // Offset 6 with length 2 needs at least 8 received bytes. The sum is made in long long so that a
  // large Offset cannot overflow.
  if (Offset < 0 || static_cast<long long>(Offset) + GetDataLength() > received) {
    SetValid(false);
    DoError(false);
    return;
  }
  DoBeforeGetData();
  FValue = RawFromBytes(buffer + sizeof(std::int32_t) + Offset, GetDataLength(), GetSigned());
  SetValid(true);
  DoGetData();
}

}  // namespace reefdesk
