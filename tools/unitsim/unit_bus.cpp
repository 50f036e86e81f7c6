/*
 * Plays all units of the fixture on the one line: it gathers the PC's request byte by byte, finds
 * the unit meant and sends its answer. onLineByte() moves through three phases, from start byte to
 * address to body, and a complete frame goes to onFrame(), which chooses by address. Enumeration,
 * session and device requests are answered through exchange(), which applies queued faults and
 * keeps the session key in step. Broadcasts and the controller's own probes bypass it, so they use
 * up no fault and move no key.
 */
#include "unit_bus.h"

#include <string>

#include "boot_loader.h"
#include "data_requests.h"
#include "unit_commands.h"
#include "unit_models.h"

namespace unitsim {

namespace {

// XORed onto an echoed byte, so the result always differs from what was sent: 0x10 comes back as
// 0x45.
constexpr std::uint8_t kWrongEchoMask = 0x55;
constexpr std::uint8_t kNoiseByte = 0x55;
constexpr std::uint8_t kNoEscape = 0x07;

std::string unitLabel(const Unit& unit) { return "unit " + std::to_string(unit.address()); }

}  // namespace

UnitBus::UnitBus(SystemFixture& system, PtyLine& line, FrameLog& log)
    : system_(system), line_(line), log_(log) {}

Unit* UnitBus::unitAt(std::uint8_t address) {
  for (auto& unit : system_.units) {
    if (unit->address() == address) return unit.get();
  }
  return nullptr;
}

void UnitBus::onLineByte(std::uint8_t byte) {
  // Accepted in every phase, so a new frame can begin at once even when the one before it broke
  // off in its body.
  if (byte == kStartByte) {
    phase_ = Phase::kAddress;
    return;
  }
  switch (phase_) {
    case Phase::kIdle:
      return;  // replies of other units, or noise
    case Phase::kAddress:
      beginFrame(byte);
      return;
    case Phase::kBody:
      takeBodyByte(byte);
      return;
  }
}

void UnitBus::beginFrame(std::uint8_t address) {
  frameRate_ = line_.slaveSettings().baudRate;
  target_ = nullptr;
  echoing_ = false;
  echoFault_.reset();
  frameBytes_ = 0;
  // Idle until someone is found to listen: the early returns below then leave the rest of the
  // frame ignored.
  phase_ = Phase::kIdle;
  if (isScrambledAddress(address)) {
    target_ = unitAt(address);
    if (target_ == nullptr || !hears(*target_)) return;
    echoing_ = target_->echoes;
    // Taken only when the unit echoes, so an echo fault is not used up on a frame without echo.
    if (echoing_) echoFault_ = target_->takeEchoFault();
    decoder_.begin(address, target_->sessionKey);
  } else if (address == kSessionOpenAddress || address == kEnumerationAddress ||
             address == kBroadcastAddress) {
    // These frames carry no key, and with target_ null and echoing_ false none of their bytes is
    // echoed.
    decoder_.begin(address, std::nullopt);
  } else {
    return;
  }
  phase_ = Phase::kBody;
  echo(address);
}

void UnitBus::takeBodyByte(std::uint8_t byte) {
  // Echoed before decoding, so the echo of the last byte leaves ahead of the reply that byte sets
  // off.
  echo(byte);
  switch (decoder_.push(byte)) {
    case RequestDecoder::Status::kGathering:
      return;
    case RequestDecoder::Status::kInvalid:
      log_.record("pc>", decoder_.frame(), "discarded");
      phase_ = Phase::kIdle;
      return;
    case RequestDecoder::Status::kComplete:
      phase_ = Phase::kIdle;
      onFrame();
      return;
  }
}

// The device echoes the bytes of a frame to it from the address on, one by
// one as they come, exactly as they came on the line.
void UnitBus::echo(std::uint8_t byte) {
  ++frameBytes_;
  if (!echoing_) return;
  if (echoFault_ && echoFault_->kind == FaultKind::kMissingEcho) return;
  // The address counts as byte 1, so it is echoed correctly and the first byte after it is the one
  // spoiled.
  if (echoFault_ && echoFault_->kind == FaultKind::kWrongEcho && frameBytes_ == 2) {
    byte ^= kWrongEchoMask;
  }
  line_.write(std::span(&byte, 1));
  log_.countEchoed(1);
}

void UnitBus::onFrame() {
  const std::uint8_t address = decoder_.address();
  if (!decoder_.checksumValid()) {
    // A wrong key looks exactly like this: the unit stays silent.
    log_.record("pc> " + std::to_string(address), decoder_.frame(), "bad checksum, ignored");
    // The session key stays as it was, since no reply goes out to move it.
    return;
  }
  log_.record("pc> " + std::to_string(address), decoder_.frame());
  const auto parameters = decoder_.parameters();
  switch (address) {
    case kEnumerationAddress:
      answerEnumeration(parameters);
      return;
    case kSessionOpenAddress:
      answerSessionOpen(parameters);
      return;
    case kBroadcastAddress:
      applyBroadcast(parameters);
      return;
    default:
      break;
  }
  // Only scrambled addresses get here, and beginFrame() drops those that have no unit, so target_
  // is set.
  Unit& unit = *target_;
  if (parameters.empty()) return;
  BusMasterLink* master = unit.identity.model == kController ? master_ : nullptr;
  exchange(unit, true, [&] { return answerDevice(unit, parameters, master); });
}

// The body must not be empty; both callers check that. An active boot loader takes the request
// whatever its type, so the application's handlers are not reached.
Reply UnitBus::answerDevice(Unit& unit, std::span<const std::uint8_t> body, BusMasterLink* master) {
  const std::uint8_t type = body[0];
  const auto parameters = body.subspan(1);
  if (unit.boot.active) return answerBootLoaderRequest(unit, type, parameters);
  if (type == kCommandType) return answerCommand(unit, parameters, master);
  return answerDataRequest(unit, type, parameters);
}

void UnitBus::answerEnumeration(std::span<const std::uint8_t> parameters) {
  // An enumeration call names an address; a probe adds the identifier.
  if (parameters.size() != 1 && parameters.size() != 3) return;
  Unit* unit = unitAt(parameters[0]);
  if (unit == nullptr || !hears(*unit)) return;
  // The identifier comes low byte first: 0x34, 0x12 matches 0x1234. A probe with another
  // identifier gets silence, not a refusal.
  if (parameters.size() == 3 && little16(&parameters[1]) != unit->deviceId()) return;
  exchange(*unit, false, [unit] { return done(unit->enumerationAnswer()); });
}

void UnitBus::answerSessionOpen(std::span<const std::uint8_t> parameters) {
  if (parameters.size() != 2) return;
  Unit* unit = unitAt(parameters[0]);
  if (unit == nullptr || !hears(*unit)) return;
  const std::uint8_t seed = parameters[1];
  // The session opens only when the reply is produced, so a silence, busy or reply-code fault
  // leaves it as it was.
  exchange(*unit, false, [unit, seed] {
    unit->openSession(seed);
    return done();
  });
}

// Every unit carries a broadcast out; none answers.
void UnitBus::applyBroadcast(std::span<const std::uint8_t> body) {
  if (body.empty()) return;
  for (auto& unit : system_.units) {
    if (!hears(*unit)) continue;
    // There is no exchange() here to run the follow-up action, so the loop does it; the reply's
    // code and data are dropped.
    Reply reply = answerDevice(*unit, body, nullptr);
    if (reply.afterwards) reply.afterwards();
  }
}

// Carries one request through: take a fault, produce the reply, send it, move the key, then run
// the follow-up action. A silence fault ends it before the request is carried out, and the key
// stays.
template <typename Produce>
void UnitBus::exchange(Unit& unit, bool scrambled, Produce produce) {
  const std::optional<Fault> fault = unit.takeFault();
  if (fault && fault->kind == FaultKind::kSilence) {
    log_.record(unitLabel(unit), {}, "silent by fault");
    return;
  }
  Reply reply;
  // Busy and reply-code faults replace the answer without calling produce(), so the request has no
  // effect on the unit, yet the reply still moves the key.
  if (fault && fault->kind == FaultKind::kBusy) {
    reply.code = kBusy;
  } else if (fault && fault->kind == FaultKind::kReplyCode) {
    reply.code = static_cast<std::uint8_t>(fault->value);
  } else {
    reply = produce();
  }
  const std::optional<std::uint8_t> key = scrambled ? std::optional(unit.sessionKey) : std::nullopt;
  const EncodedReply encoded = encodeReply(reply.code, reply.data, key);
  sendReply(unit, encoded, key, fault);
  // The unit moves its key on by the reply it meant to send, whatever the
  // line did to it.
  if (scrambled) unit.sessionKey = static_cast<std::uint8_t>(unit.sessionKey + encoded.checksum);
  // Comes after the key has moved: a restart() in here sets the key to 0, and adding the checksum
  // afterwards would spoil that. The key wraps at 256, so 0xF0 and checksum 0x20 give 0x10.
  if (reply.afterwards) reply.afterwards();
}

// Spoils copies only, so exchange() still has the intended checksum for the key. The wire copy is
// what the line gets, the plain copy what the log shows.
void UnitBus::sendReply(const Unit& unit, const EncodedReply& reply,
                        std::optional<std::uint8_t> key, const std::optional<Fault>& fault) {
  Bytes wire = reply.wire;
  Bytes plain = reply.plain;
  std::size_t gapAt = 0;
  std::string note;
  if (fault) {
    switch (fault->kind) {
      case FaultKind::kBadChecksum:
        // The checksum is the last plain byte; encoding again keeps scrambling and escapes
        // consistent, so nothing but the checksum is wrong.
        ++plain.back();
        wire = toWire(plain, key);
        note = "bad checksum by fault";
        break;
      case FaultKind::kShortLength:
        // A length of 2 covers itself and the code and leaves no room for the checksum, which a
        // whole reply counts too.
        plain = {2, reply.plain[1]};
        wire = toWire(plain, key);
        note = "short length by fault";
        break;
      case FaultKind::kTruncated:
        // Nine wire bytes are cut to four; at least one is always sent. The log still shows the
        // whole reply.
        wire.resize(std::max<std::size_t>(1, wire.size() / 2));
        note = "truncated by fault";
        break;
      case FaultKind::kBadEscape:
        // Inserted after encoding, so the escape byte reaches the line as it is.
        wire.insert(wire.begin() + static_cast<std::ptrdiff_t>(wire.size() / 2),
                    {kEscapeByte, kNoEscape});
        note = "bad escape by fault";
        break;
      case FaultKind::kTrailingBytes:
        wire.insert(wire.end(), static_cast<std::size_t>(fault->value), kNoiseByte);
        note = "trailing bytes by fault";
        break;
      case FaultKind::kGap:
        gapAt = wire.size() / 2;
        note = "gap by fault";
        break;
      // Busy and reply-code faults have already shaped the reply, which goes out undamaged.
      default:
        break;
    }
  }
  log_.record(unitLabel(unit) + " <", plain, note);
  const std::span<const std::uint8_t> bytes(wire);
  // Nine bytes go out as four, a pause of the fault's value in milliseconds, then five.
  if (gapAt > 0) {
    line_.write(bytes.first(gapAt));
    line_.pause(std::chrono::milliseconds(fault->value));
    line_.write(bytes.subspan(gapAt));
  } else {
    line_.write(bytes);
  }
  log_.countSent(wire.size());
}

// Answers a probe the controller sends itself, so the unit's rate is compared with the
// controller's, not with the PC's. On any mismatch nothing is sent.
void UnitBus::answerProbeFromController(const Unit& controller, std::uint8_t address,
                                        std::uint16_t deviceId) {
  Unit* unit = unitAt(address);
  if (unit == nullptr || unit->baudRate != controller.baudRate || unit->deviceId() != deviceId) {
    return;
  }
  const EncodedReply reply = encodeReply(kDone, unit->enumerationAnswer(), std::nullopt);
  log_.record(unitLabel(*unit) + " <", reply.plain, "to the controller");
  line_.write(reply.wire);
  log_.countSent(reply.wire.size());
}

}  // namespace unitsim
