/*
 * Plays the controller of the bus: it offers an address to a guest, polls the listed units in turn
 * and offers again. Two paths drive it through step_: tick acts on time, and onReplyByte gathers
 * answers, each complete one letting onReply send the next frame of the joining sequence.
 * nextActionAt_ serves both, as a pause between frames and as the deadline for an awaited answer.
 * Once the guest holds the bus, tick stays silent until the bus is released, changes are stored or
 * new firmware starts.
 */
#include "bus_master.h"

#include <algorithm>
#include <string>

#include "unit_models.h"

namespace unitsim {

namespace {

using std::chrono::milliseconds;

// The controller's rhythm on the line.
constexpr milliseconds kOfferAnswerWindow{200};
constexpr milliseconds kGuestAnswerWindow{300};
constexpr milliseconds kGapBetweenFrames{30};
constexpr milliseconds kPauseAfterFailedJoin{100};
constexpr milliseconds kPauseAfterRelease{100};
constexpr milliseconds kRestartAfterStore{500};
// Nobody has set up the slave side yet: nobody would hear anything.
constexpr milliseconds kWaitForListener{200};

constexpr std::uint8_t kOfferMarker = 251;
constexpr std::uint16_t kFirstGuestId = 0x4A01;
constexpr std::uint8_t kDeviceInfoCommand = 1;
constexpr std::uint8_t kHandOverCommand = 12;
constexpr std::size_t kDevicesPerPage = 8;

std::uint8_t lowByte(std::uint16_t value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint8_t highByte(std::uint16_t value) { return static_cast<std::uint8_t>(value >> 8); }

}  // namespace

BusMaster::BusMaster(Unit& controller, UnitBus& bus, PtyLine& line, FrameLog& log)
    : controller_(controller), bus_(bus), line_(line), log_(log) {}

// Works by exclusion, so a new step counts as awaiting an answer, with a timeout in tick, unless
// it is named here.
bool BusMaster::awaitingReply() const {
  return step_ != Step::kOffer && step_ != Step::kPollUnit && step_ != Step::kGuestHolds;
}

void BusMaster::tick(Clock::time_point now) {
  // A controller in its boot loader runs no bus; a new firmware, once
  // started, runs it anew whoever held it before.
  if (controller_.boot.active) return;
  if (controller_.firmwareStarts != firmwareStarts_) {
    firmwareStarts_ = controller_.firmwareStarts;
    log_.record("controller", {}, "new firmware started: the bus runs anew");
    step_ = Step::kOffer;
    nextUnit_ = 0;
    nextActionAt_ = now;
  }
  // While an answer is awaited, nextActionAt_ is its deadline, so getting past this line in such a
  // step means that the time ran out.
  if (now < nextActionAt_ || step_ == Step::kGuestHolds) return;
  if (awaitingReply()) {
    if (step_ == Step::kAwaitOfferAnswer) {
      // Nobody wants to join: go on polling.
      step_ = Step::kPollUnit;
      nextActionAt_ = now + kGapBetweenFrames;
    } else {
      dropGuest("no answer");
      // Replaces the time dropGuest has just set, counting the pause from this tick.
      nextActionAt_ = now + kPauseAfterFailedJoin;
    }
    return;
  }
  if (line_.slaveSettings().echoes) {
    nextActionAt_ = now + kWaitForListener;
    return;
  }
  if (step_ == Step::kOffer) {
    offer(now);
  } else {
    pollNextUnit(now);
  }
}

std::uint8_t BusMaster::offeredAddress() const {
  // Gives the lowest address without a unit. With units at 0, 1 and 3 that is 2; when all are
  // taken, the highest address is returned.
  for (int address = 0; address <= kHighestDeviceAddress; ++address) {
    if (bus_.unitAt(static_cast<std::uint8_t>(address)) == nullptr) {
      return static_cast<std::uint8_t>(address);
    }
  }
  return kHighestDeviceAddress;
}

void BusMaster::offer(Clock::time_point now) {
  // Counting offers_ up gives successive offers different ids: 0x4A01, then 0x4A02. The key stays
  // 0 until a session opens.
  guest_ = Guest{offeredAddress(), static_cast<std::uint16_t>(kFirstGuestId + offers_++), 0};
  const Bytes parameters{kOfferMarker, guest_.address, lowByte(guest_.id), highByte(guest_.id)};
  send(encodeRequest(kEnumerationAddress, parameters), Step::kAwaitOfferAnswer, std::nullopt, now);
  // Has to follow send, which sets the longer guest window; an offer waits only 200 ms.
  nextActionAt_ = now + kOfferAnswerWindow;
}

std::vector<const Unit*> BusMaster::listedUnits() const {
  std::vector<const Unit*> units;
  for (const auto& unit : bus_.system().units) {
    if (unit.get() != &controller_) units.push_back(unit.get());
  }
  // The fixed order by address gives nextUnit_ and the pages of deviceListPage a meaning from one
  // call to the next, although the list is built anew each time.
  std::sort(units.begin(), units.end(),
            [](const Unit* a, const Unit* b) { return a->address() < b->address(); });
  return units;
}

void BusMaster::pollNextUnit(Clock::time_point now) {
  const std::vector<const Unit*> units = listedUnits();
  // The end of a round: with two units, indexes 0 and 1 are polled and the third call leads to a
  // new offer. Comparing with >= also covers a list that has become shorter.
  if (nextUnit_ >= units.size()) {
    nextUnit_ = 0;
    step_ = Step::kOffer;
    nextActionAt_ = now + kGapBetweenFrames;
    return;
  }
  const Unit& unit = *units[nextUnit_++];
  const Bytes parameters{unit.address(), lowByte(unit.deviceId()), highByte(unit.deviceId())};
  const Bytes wire = encodeRequest(kEnumerationAddress, parameters);
  log_.record("controller>", Bytes(wire.begin() + 1, wire.end()), "poll");
  line_.write(wire);
  log_.countSent(wire.size());
  // The unit's answer is handled by the bus itself, so no reply step is entered and step_ stays at
  // kPollUnit.
  bus_.answerProbeFromController(controller_, unit.address(), unit.deviceId());
  nextActionAt_ = Clock::now() + kGapBetweenFrames;
}

void BusMaster::send(const Bytes& wire, Step awaiting, std::optional<std::uint8_t> replyKey,
                     Clock::time_point now) {
  log_.record("controller>", Bytes(wire.begin() + 1, wire.end()));
  line_.write(wire);
  log_.countSent(wire.size());
  step_ = awaiting;
  replyKey_ = replyKey;
  decoder_.begin(replyKey);
  // A guest that echoes sends back the frame from its address on.
  expectedEcho_ = replyKey ? Bytes(wire.begin() + 1, wire.end()) : Bytes{};
  echoMatched_ = 0;
  // Writing may have taken time since the tick began, so the window opens at the later of the two
  // moments.
  nextActionAt_ = std::max(now, Clock::now()) + kGuestAnswerWindow;
}

void BusMaster::sendToGuest(std::span<const std::uint8_t> parameters, Step awaiting) {
  // The same key encodes the request and decodes its answer; onReply moves it on afterwards.
  send(encodeRequest(guest_.address, parameters, guest_.key), awaiting, guest_.key, Clock::now());
}

// A guest that echoes sends the frame back, from its address on, before it
// answers. Bytes that follow the frame so far are held back; when they turn
// out to be the answer after all, they go to the decoder.
void BusMaster::onReplyByte(std::uint8_t byte) {
  if (echoMatched_ < expectedEcho_.size()) {
    if (byte == expectedEcho_[echoMatched_]) {
      ++echoMatched_;
      if (echoMatched_ == expectedEcho_.size()) expectedEcho_.clear();
      return;
    }
    // The bytes held back equal the start of the expected echo, so they are copied from there
    // before it is cleared. If 5 7 9 was expected and 5 7 8 arrives, the decoder gets 5, 7 and
    // then 8.
    const Bytes heldBack(expectedEcho_.begin(),
                         expectedEcho_.begin() + static_cast<std::ptrdiff_t>(echoMatched_));
    expectedEcho_.clear();
    echoMatched_ = 0;
    for (std::uint8_t held : heldBack) {
      // Stops once the decoder has finished: onReply may already have sent the next frame and
      // begun a new answer, to which the remaining bytes do not belong.
      if (!decodeReplyByte(held)) return;
    }
  }
  decodeReplyByte(byte);
}

// Returns true only while the decoder wants more bytes of the same answer.
bool BusMaster::decodeReplyByte(std::uint8_t byte) {
  switch (decoder_.push(byte)) {
    case ReplyDecoder::Status::kGathering:
      return true;
    case ReplyDecoder::Status::kInvalid:
      dropGuest("unreadable answer");
      return false;
    case ReplyDecoder::Status::kComplete:
      onReply();
      return false;
  }
  return false;
}

void BusMaster::onReply() {
  log_.record("controller <", decoder_.reply(),
              decoder_.checksumValid() ? std::string() : "bad checksum");
  if (!decoder_.checksumValid()) {
    dropGuest("bad checksum");
    return;
  }
  // The last byte of a keyed answer is added to the key, modulo 256: 250 + 10 gives 4. This comes
  // before the check of the code and before the next frame, which is encoded with the new key.
  if (replyKey_) guest_.key = static_cast<std::uint8_t>(guest_.key + decoder_.reply().back());
  if (decoder_.code() != kDone) {
    dropGuest("refused");
    return;
  }
  switch (step_) {
    case Step::kAwaitOfferAnswer: {
      seed_ = static_cast<std::uint8_t>(Clock::now().time_since_epoch().count());
      const Bytes parameters{guest_.address, seed_};
      send(encodeRequest(kSessionOpenAddress, parameters), Step::kAwaitSessionOpen, std::nullopt,
           Clock::now());
      return;
    }
    case Step::kAwaitSessionOpen: {
      // The session key is the seed plus both bytes of the id, modulo 256. For seed 0xF0 and id
      // 0x4A01 that is 0xF0 + 0x01 + 0x4A = 0x13B, kept as 0x3B.
      guest_.key = static_cast<std::uint8_t>(seed_ + lowByte(guest_.id) + highByte(guest_.id));
      const Bytes parameters{guest_.address, lowByte(guest_.id), highByte(guest_.id)};
      send(encodeRequest(kEnumerationAddress, parameters), Step::kAwaitProbe, std::nullopt,
           Clock::now());
      return;
    }
    case Step::kAwaitProbe: {
      const Bytes parameters{0, kDeviceInfoCommand};
      // The first frame that uses the session key; the offer, the session opening and the probe go
      // without one.
      sendToGuest(parameters, Step::kAwaitIdentity);
      return;
    }
    case Step::kAwaitIdentity: {
      const Bytes parameters{0, kHandOverCommand, controller_.address(),
                             lowByte(controller_.deviceId()), highByte(controller_.deviceId())};
      sendToGuest(parameters, Step::kAwaitHandOver);
      return;
    }
    case Step::kAwaitHandOver:
      // No deadline is set, because tick returns early for as long as this step lasts.
      step_ = Step::kGuestHolds;
      log_.record("controller", {}, "guest " + std::to_string(guest_.address) + " holds the bus");
      return;
    default:
      return;
  }
}

void BusMaster::dropGuest(const char* why) {
  // A failed offer is not logged, as no guest had joined yet.
  if (step_ != Step::kAwaitOfferAnswer)
    log_.record("controller", {}, std::string("guest dropped: ") + why);
  step_ = Step::kOffer;
  nextUnit_ = 0;
  nextActionAt_ = Clock::now() + kPauseAfterFailedJoin;
}

bool BusMaster::releaseBus(std::uint8_t guestAddress, std::uint16_t guestId) {
  // Address and id must both match the current holder, so a guest from an earlier offer cannot
  // release the bus.
  if (step_ != Step::kGuestHolds || guestAddress != guest_.address || guestId != guest_.id) {
    return false;
  }
  log_.record("controller", {}, "bus released by the guest");
  step_ = Step::kOffer;
  nextActionAt_ = Clock::now() + kPauseAfterRelease;
  return true;
}

std::optional<Bytes> BusMaster::deviceListPage(std::uint8_t guestAddress, std::uint16_t guestId,
                                               std::uint8_t listed) {
  if (step_ != Step::kGuestHolds || guestAddress != guest_.address || guestId != guest_.id) {
    return std::nullopt;
  }
  const std::vector<const Unit*> units = listedUnits();
  Bytes page{static_cast<std::uint8_t>(units.size())};
  // `listed` is how many units to skip. With 20 units, the values 0, 8 and 16 give pages of 8, 8
  // and 4 entries of three bytes, each page led by the total of 20. From 20 on, only the total is
  // returned.
  for (std::size_t i = listed; i < units.size() && i < listed + kDevicesPerPage; ++i) {
    page.insert(page.end(), {units[i]->address(), lowByte(units[i]->deviceId()),
                             highByte(units[i]->deviceId())});
  }
  return page;
}

bool BusMaster::restartBusAfterStore() {
  log_.record("controller", {}, "changes stored: the bus cycle starts again");
  // Applies in any step, so a guest that holds the bus loses it here.
  step_ = Step::kOffer;
  nextUnit_ = 0;
  nextActionAt_ = Clock::now() + kRestartAfterStore;
  return true;
}

}  // namespace unitsim
