// The byte operations the protocol layer runs on the open port.
#include <span>

#include "physical/bus_physical.h"

namespace krymsbus {
namespace {

constexpr std::int64_t kBreakMs = 100;
constexpr std::int64_t kMicrosecondsPerMs = 1000;

}  // namespace

// With the default settings, timeoutMs 0 gives a total of 500000 and a gap of 100000 microseconds.
// A negative timeoutMs also replaces the answer time-out, and ReadDeadline counts it as 0.
ReadLimits TKryMSBusPhysical::LimitsOfRead(int timeoutMs) const noexcept {
  const std::int64_t totalMs = timeoutMs != 0 ? timeoutMs : answerTimeoutMs_;
  return {totalMs * kMicrosecondsPerMs, intervalTimeoutMs_ * kMicrosecondsPerMs};
}

bool TKryMSBusPhysical::WriteBytes(const std::uint8_t* data, int count, bool checkEcho) noexcept {
  if (!IsPortOpen()) {
    RecordError(mbePortNotOpen);
    return false;
  }
  const std::span<const std::uint8_t> bytes(data, count > 0 ? static_cast<std::size_t>(count) : 0);
  if (!checkEcho) {
    // Drained, so that the time-out of the answer starts once the bytes are out.
    if (!channel_->Write(bytes) || !channel_->Drain()) {
      RecordError(mbeWriteFailed);
      return false;
    }
    return true;
  }
  // Each byte is sent, drained and read back before the next one goes out, so sending stops at the
  // first byte that is lost or altered.
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    if (!channel_->Write(bytes.subspan(index, 1)) || !channel_->Drain()) {
      RecordError(mbeWriteFailed);
      return false;
    }
    std::uint8_t echo = 0;
    if (channel_->Read(std::span(&echo, 1), LimitsOfRead(0)) != 1) {
      // Silence after the first byte means nothing was received; from the second byte on, some
      // echo has come and the answer counts as incomplete. A hung-up line outranks both.
      RecordError(LineHungUp() ? mbeWriteFailed
                  : index == 0 ? mbeNothingReceived
                               : mbeNoOrIncompleteAnswer);
      return false;
    }
    if (echo != bytes[index]) {
      RecordError(mbeEchoMismatch);
      return false;
    }
  }
  return true;
}

bool TKryMSBusPhysical::ReadBytes(std::uint8_t* buffer, int* count, int timeoutMs) noexcept {
  const std::size_t wanted = *count > 0 ? static_cast<std::size_t>(*count) : 0;
  if (!IsPortOpen()) {
    *count = 0;
    RecordError(mbePortNotOpen);
    return false;
  }
  const std::size_t received = channel_->Read(std::span(buffer, wanted), LimitsOfRead(timeoutMs));
  if (received == wanted) return true;
  *count = static_cast<int>(received);
  if (LineHungUp()) {
    RecordError(mbeWriteFailed);
  } else {
    // With echo in force, even complete silence is recorded as an incomplete answer.
    RecordError(received == 0 && !EchoInForce() ? mbeNothingReceived : mbeNoOrIncompleteAnswer);
  }
  return false;
}

bool TKryMSBusPhysical::ReadByteWithin(std::uint8_t& byte, std::int64_t timeoutUs) noexcept {
  // The gap of 0 switches the inter-byte limit off, leaving timeoutUs as the only one.
  return IsPortOpen() && channel_->Read(std::span(&byte, 1), {timeoutUs, 0}) == 1;
}

void TKryMSBusPhysical::PurgePort() noexcept {
  if (IsPortOpen()) channel_->Purge();
}

bool TKryMSBusPhysical::Break() noexcept {
  // A closed port is opened for the break and stays open afterwards.
  if (!IsPortOpen() && !OpenPort()) return false;
  // Bytes still queued must leave first, or the break would cut into them.
  channel_->Drain();
  if (!channel_->SetBreak(true)) {
    RecordError(mbePortSettingsFailed);
    return false;
  }
  // SetBreak only switches the state, so this sleep sets the length of the break.
  sleeper_.SleepMs(kBreakMs);
  channel_->SetBreak(false);
  return true;
}

}  // namespace krymsbus
