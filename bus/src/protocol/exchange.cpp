// The exchange of one request frame and its reply: tries, the gap between
// them, the busy wait, echo, and the recovery of a device whose session went
// out of step.
#include <vector>

#include "protocol/bus_protocol.h"

namespace krymsbus {
namespace {

constexpr std::int64_t kRetryGapMs = 100;
constexpr std::int64_t kBusyWaitMs = 500;
// The longest reply takes twice its 255 bytes on the line, every byte
// escaped. A try reads at most two of those, a reply and what trails it, so a
// line that never falls quiet cannot hold the exchange for ever.
constexpr std::size_t kMostBytesOfOneTry = 4 * kMaxLengthByte;
// A unit that goes on sending after its reply sends its next byte within a
// byte time; two byte times of silence end what trails the reply. They are
// counted in microseconds: at 9600 baud they last 2.08 ms, which a
// millisecond clock would stretch to 3.
constexpr std::int64_t kQuietByteTimes = 2;
constexpr std::int64_t kBitsPerByte = 10;

std::int64_t QuietSpellUs(unsigned baudRate) {
  const std::int64_t bitsUs = kQuietByteTimes * kBitsPerByte * 1'000'000;
  return (bitsUs + baudRate - 1) / baudRate;
}

}  // namespace

bool TKryMSBusProtocol::Exchange(std::uint8_t address,
                                 std::span<const std::uint8_t> body) noexcept {
  const auto request = BuildRequest(broadcastMode_ ? kBroadcastAddress : address, body);
  if (!request) {
    RecordError(mbeArgumentOutOfRange);
    return false;
  }
  return TransferFrame(*request);
}

bool TKryMSBusProtocol::EchoApplies(std::uint8_t address) const noexcept {
  if (!IsScrambledAddress(address) || current_ == nullptr) return false;
  return current_->EchoType == 1 || (current_->EchoType == 0 && EchoInForce());
}

std::span<const std::uint8_t> TKryMSBusProtocol::ReplyData() const noexcept {
  if (!replyExpected_) return {};
  return reply_.Data();
}

bool TKryMSBusProtocol::TransferFrame(std::span<const std::uint8_t> plainRequest) noexcept {
  // The request is kept plain and encoded afresh for every try, so a key
  // moved by a reply or a recovery is the one the next try uses.
  const std::vector<std::uint8_t> plain(plainRequest.begin(), plainRequest.end());
  const std::uint8_t address = plain[1];
  const bool scrambled = IsScrambledAddress(address);
  const bool echo = EchoApplies(address);
  const unsigned tries = noRecovery_ || downloading_ ? 1 : retries_;
  replyExpected_ = false;
  for (unsigned attempt = 1; attempt <= tries; ++attempt) {
    const std::uint8_t key = scrambled && current_ != nullptr ? current_->SessionKey : 0;
    const std::vector<std::uint8_t> line = EncodeRequest(plain, key);
    if (attempt > 1) sleeper_.SleepMs(kRetryGapMs);
    DropWhatTrails();
    ClearLastError();
    if (!WriteBytes(line.data(), 1, false)) {
      if (LineHungUp()) return false;
      continue;
    }
    if (!WriteBytes(line.data() + 1, static_cast<int>(line.size() - 1), echo)) {
      if (!RecoverDevice()) return false;
      continue;
    }
    if (broadcastMode_) return true;
    reply_.Start(scrambled, key);
    // Once a reply is taken, or found broken, whatever follows within this
    // try is read until the line is quiet and dropped, so that the rest of a
    // broken reply cannot be taken for the answer to the next frame.
    enum class Outcome { kNone, kBroken, kNoResult };
    Outcome outcome = Outcome::kNone;
    std::uint8_t received = 0;
    int count = 1;
    std::size_t bytesRead = 0;
    while (bytesRead < kMostBytesOfOneTry && ReadBytes(&received, &count, 0)) {
      ++bytesRead;
      lastByteUs_ = clock_.NowUs();
      if (outcome != Outcome::kNone) continue;
      const ReplyDecoder::State state = reply_.Feed(received);
      if (state == ReplyDecoder::State::kGathering) continue;
      if (state == ReplyDecoder::State::kBroken || !reply_.ChecksumRight()) {
        RecordError(mbeChecksumError);
        outcome = Outcome::kBroken;
        continue;
      }
      if (scrambled && current_ != nullptr) current_->SessionKey += reply_.ChecksumByte();
      switch (reply_.Code()) {
        case kReplyDone:
          replyExpected_ = true;
          return true;
        case kReplyRejected:
          RecordError(mbeRequestRejected);
          return false;
        case kReplyNegative147:
          RecordError(mbeReplyCode147);
          return false;
        case kReplyNegative215:
          RecordError(mbeReplyCode215);
          return false;
        case kReplyBusy:
          sleeper_.SleepMs(kBusyWaitMs);
          RecordError(mbeDeviceBusy);
          break;
        default:
          RecordError(mbeUnknownReplyCode);
          break;
      }
      outcome = Outcome::kNoResult;
    }
    // A line that has gone away answers no further try.
    if (LineHungUp()) return false;
    // A busy or unknown reply was a right reply: the next try needs no recovery.
    if (outcome == Outcome::kNoResult) continue;
    // No reply completed; a read that timed out has already said why.
    if (outcome == Outcome::kNone) RecordError(mbeNoOrIncompleteAnswer);
    if (!RecoverDevice()) return false;
  }
  RecordError(mbeNoOrIncompleteAnswer);
  return false;
}

void TKryMSBusProtocol::DropWhatTrails() noexcept {
  const std::int64_t quietUs = QuietSpellUs(BaudRateInForce());
  std::size_t dropped = 0;
  while (lastByteUs_ && dropped < kMostBytesOfOneTry) {
    const std::int64_t waitUs = *lastByteUs_ + quietUs - clock_.NowUs();
    if (waitUs <= 0) break;
    std::uint8_t received = 0;
    if (!ReadByteWithin(received, waitUs)) break;
    lastByteUs_ = clock_.NowUs();
    ++dropped;
  }
  lastByteUs_.reset();
  PurgePort();
}

bool TKryMSBusProtocol::RecoverDevice() noexcept {
  if (noRecovery_ || downloading_ || LineHungUp()) return false;
  const int failure = GetLastError();
  NoRecoveryScope scope(*this);
  PurgePort();
  if (failure == mbeNothingReceived && !ProbeCurrentDevice()) return false;
  return OpenSession();
}

}  // namespace krymsbus
