// The PC as a guest on a bus that a master device runs: it listens for the
// master's offer, answers the probe, takes a session and the hand-over.
#include <algorithm>
#include <array>

#include "protocol/bus_protocol.h"

namespace krymsbus {
namespace {

constexpr std::uint8_t kGuestFlags = 24;
constexpr std::uint8_t kGuestFlagsConfirmed = kGuestFlags + 1;
constexpr std::uint8_t kCommandDeviceInfo = 1;
constexpr std::uint8_t kCommandHandOver = 12;
constexpr std::size_t kMinFrameLength = 3;

// Frames to these addresses are gathered unscrambled, whatever the join state.
bool IsReservedAddress(std::uint8_t address) {
  return address == kSessionOpenAddress || address == kEnumerationAddress ||
         address == kGuestAddress || address == kBroadcastAddress;
}

}  // namespace

// Advances the guest's reception by one byte and, when a frame is complete with a correct
// checksum, passes it to OnBusFrame. Bytes of frames for other addresses are dropped until the
// next start byte.
void TKryMSBusProtocol::OnBusByte(std::uint8_t received) noexcept {
  // Tested before the state: inside a frame this value is escaped, so a bare one begins a new
  // frame even if the last was unfinished.
  if (received == kStartByte) {
    guestReception_ = GuestReception::kWaitingForAddress;
    guestEchoing_ = false;
    return;
  }
  switch (guestReception_) {
    case GuestReception::kWaitingForStart:
    case GuestReception::kDropping:
      return;
    case GuestReception::kWaitingForAddress: {
      // The own address counts only once a session key has been agreed, as such frames are
      // scrambled with it.
      const bool toOwnAddress = joinState_ == kConfirmed && received == own_.Address;
      if (!toOwnAddress && !IsReservedAddress(received)) {
        guestReception_ = GuestReception::kDropping;
        return;
      }
      guestFrameAddress_ = received;
      guestFrameToOwnAddress_ = toOwnAddress;
      // The address starts the sum, because the sender's checksum covers it.
      guestFrame_.Start(toOwnAddress, own_.SessionKey, received);
      guestEchoing_ = toOwnAddress && GetEcho();
      guestReception_ = GuestReception::kTaking;
      break;
    }
    case GuestReception::kTaking:
      if (guestFrame_.Feed(received) != FrameGatherer::Step::kTaken) break;
      if (guestFrame_.Bytes()[0] < kMinFrameLength) {
        guestReception_ = GuestReception::kDropping;
      } else if (guestFrame_.Length() == guestFrame_.Bytes()[0]) {
        // Set before the frame is handled, since answering may feed another byte into this method.
        guestReception_ = GuestReception::kWaitingForStart;
        // The last byte is echoed here so that the echo precedes the answer; the return below
        // skips the common echo.
        if (guestEchoing_) WriteBytes(&received, 1, false);
        guestEchoing_ = false;
        if (guestFrame_.Sum() != 0) return;
        // The parameters are copied: answering may read further bytes.
        const auto bytes = guestFrame_.Bytes();
        std::array<std::uint8_t, kFrameBufferSize> parameters{};
        // Without length and checksum: a length of 4 leaves two parameters.
        const std::size_t count = bytes.size() - 2;
        std::copy_n(bytes.begin() + 1, count, parameters.begin());
        OnBusFrame(guestFrameAddress_, guestFrameToOwnAddress_,
                   std::span(parameters.data(), count));
        return;
      }
      break;
  }
  if (guestEchoing_) WriteBytes(&received, 1, false);
}

void TKryMSBusProtocol::OnBusFrame(std::uint8_t address, bool toOwnAddress,
                                   std::span<const std::uint8_t> parameters) noexcept {
  const std::uint8_t idLow = static_cast<std::uint8_t>(own_.DeviceId & 0xFF);
  const std::uint8_t idHigh = static_cast<std::uint8_t>(own_.DeviceId >> 8);
  if (toOwnAddress) {
    AnswerOwnFrame(parameters);
    return;
  }
  if (address == kSessionOpenAddress && joinState_ != kIdle && parameters.size() >= 2 &&
      parameters[0] == own_.Address) {
    // Both sides can derive the key from the sent byte and the device id: 10 with id 1234 (hex)
    // gives 10 + 34 + 12 = 56.
    own_.SessionKey = static_cast<std::uint8_t>(parameters[1] + idLow + idHigh);
    AnswerAsGuest(std::array<std::uint8_t, 2>{3, kReplyDone}, false);
    joinState_ = kConfirmed;
    return;
  }
  // An offer brings an address and a device id, low byte first. It is taken again in any state but
  // kJoined, replacing the earlier values.
  if (address == kEnumerationAddress && parameters.size() >= 4 &&
      parameters[0] == kEnumerationAddress && joinState_ != kJoined) {
    own_.Address = parameters[1];
    own_.DeviceId = static_cast<std::uint16_t>(parameters[2] | parameters[3] << 8);
    AnswerOffer();
    return;
  }
  if (address == kEnumerationAddress && parameters.size() >= 3 && parameters[0] == own_.Address &&
      (joinState_ == kOffered || joinState_ == kConfirmed) && parameters[1] == idLow &&
      parameters[2] == idHigh) {
    // The flags tell the master whether the session is already open: 24 before, 25 after.
    const std::uint8_t flags = joinState_ == kConfirmed ? kGuestFlagsConfirmed : kGuestFlags;
    AnswerAsGuest(std::array<std::uint8_t, 3>{4, kReplyDone, flags}, false);
  }
}

void TKryMSBusProtocol::AnswerOwnFrame(std::span<const std::uint8_t> parameters) noexcept {
  if (parameters.size() >= 2 && parameters[0] == 0 && parameters[1] == kCommandDeviceInfo) {
    // The leading 9 counts these eight bytes and the checksum that EncodeReply appends.
    AnswerAsGuest(
        std::array<std::uint8_t, 8>{9, kReplyDone, own_.DeviceClass,
                                    static_cast<std::uint8_t>(own_.Model & 0xFF),
                                    static_cast<std::uint8_t>(own_.Model >> 8), own_.VersionMinor,
                                    own_.HardwareRevision, own_.VersionMajor},
        true);
  } else if (parameters.size() >= 5 && parameters[0] == 0 && parameters[1] == kCommandHandOver) {
    TakeHandOver(parameters.subspan(2, 3));
  } else {
    AnswerAsGuest(std::array<std::uint8_t, 2>{3, kReplyRejected}, true);
  }
}

void TKryMSBusProtocol::AnswerAsGuest(std::span<const std::uint8_t> plainWithoutChecksum,
                                      bool scrambled) noexcept {
  std::uint8_t checksum = 0;
  const auto line = EncodeReply(plainWithoutChecksum, scrambled, own_.SessionKey, checksum);
  WriteBytes(line.data(), static_cast<int>(line.size()), false);
  // The key moves on after each scrambled answer, so this must follow the encoding. Answer 03 64
  // has checksum 99 (hex), which turns key 56 into EF.
  if (scrambled) own_.SessionKey += checksum;
}

bool TKryMSBusProtocol::AnotherNewcomerAnswered() noexcept {
  if (enumerationAnswerDelayMs_ == 0) return false;
  // Waits between 0 and one less than the configured delay: a clock of 1234567 and a delay of 50
  // give 17 ms. The check above keeps the divisor from being 0.
  const int waitMs = static_cast<int>(clock_.NowMs() % enumerationAnswerDelayMs_);
  if (waitMs == 0) return false;
  std::uint8_t received = 0;
  int count = 1;
  if (!ReadBytes(&received, &count, waitMs)) return false;
  // The byte is passed on rather than lost, as it may begin a frame.
  OnBusByte(received);
  return true;
}

void TKryMSBusProtocol::AnswerOffer() noexcept {
  // Several newcomers may hear the same offer: a random back-off lets the
  // first one answer and the others stay quiet.
  if (AnotherNewcomerAnswered()) return;
  AnswerAsGuest(std::array<std::uint8_t, 4>{5, kReplyDone, kGuestFlags, TickByte()}, false);
  // Set only after answering. A PC that stayed quiet while idle remains idle and so ignores a
  // following probe or session opening.
  joinState_ = kOffered;
}

void TKryMSBusProtocol::TakeHandOver(std::span<const std::uint8_t> parameters) noexcept {
  const std::uint8_t masterAddress = parameters[0];
  TDeviceProperties* master = master_;
  // When reconnecting, a listed device with the same address is reused, so the master is not
  // listed twice.
  if (master == nullptr && reconnecting_) {
    for (const auto& listed : devices_) {
      if (listed->Address == masterAddress) {
        master = listed.get();
        break;
      }
    }
  }
  if (master == nullptr) master = AddDevice(TDeviceProperties{});
  master->Address = masterAddress;
  master->DeviceId = static_cast<std::uint16_t>(parameters[1] | parameters[2] << 8);
  AnswerAsGuest(std::array<std::uint8_t, 2>{3, kReplyDone}, true);
  master->SessionOpen = 1;
  master_ = master;
  // Ends the listening loop in JoinBus, which checks this state after each byte.
  joinState_ = kJoined;
}

}  // namespace krymsbus
