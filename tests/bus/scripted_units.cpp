/*
 * Plays the units of a bus on an in-process line, with real framing, scrambling and scripted
 * faults. Host bytes are gathered into frames one at a time: a start byte begins a frame, the
 * address picks the unit, and the rest is unescaped and unscrambled with its key. Each complete
 * frame is recorded, and if its checksum holds it goes by address to enumeration, session opening
 * or a unit's request handling. Replies share one path that adds the checksum, scrambles if asked
 * and escapes. Scrambled replies advance the unit's key, so host and unit must agree on each one.
 */
#include "scripted_units.h"

namespace krymsbus::testing {
namespace {

constexpr std::uint8_t kStart = 0xF0;
constexpr std::uint8_t kEscape = 0xEF;

}  // namespace

std::uint8_t ChecksumOf(const Bytes& bytes) {
  unsigned sum = 0;
  for (const std::uint8_t b : bytes) sum += b;
  // Makes the total 0 modulo 256, so a whole valid frame gives 0 here. The outer modulo turns 256
  // into 0.
  return static_cast<std::uint8_t>((256 - sum % 256) % 256);
}

Bytes Escaped(const Bytes& plain) {
  // After this a raw 0xF0 can only mean the start of a frame.
  Bytes out;
  for (const std::uint8_t b : plain) {
    if (b == kEscape) {
      out.insert(out.end(), {kEscape, 0x00});
    } else if (b == kStart) {
      out.insert(out.end(), {kEscape, 0x01});
    } else {
      out.push_back(b);
    }
  }
  return out;
}

ScriptedUnits::ScriptedUnits(InProcessLine& line) : line_(line) {
  line_.OnHostWrite(
      [this](InProcessLine&, std::span<const std::uint8_t> bytes) { OnHostBytes(bytes); });
}

PeerUnit& ScriptedUnits::Add(std::uint8_t address, std::uint16_t deviceId) {
  // Adding an address again returns the existing unit with its key and state.
  PeerUnit& unit = units_[address];
  unit.address = address;
  unit.deviceId = deviceId;
  return unit;
}

std::vector<Bytes> ScriptedUnits::BodiesTo(std::uint8_t address) const {
  std::vector<Bytes> bodies;
  for (const Bytes& frame : frames_) {
    if (frame[0] == address) bodies.emplace_back(frame.begin() + 2, frame.end() - 1);
  }
  return bodies;
}

void ScriptedUnits::OnHostBytes(std::span<const std::uint8_t> bytes) {
  if (onHostWrite) onHostWrite(bytes);
  for (const std::uint8_t b : bytes) {
    // Checked before anything else, so a start byte in mid-frame drops the partial frame.
    if (b == kStart) {
      reception_ = Reception::kAddress;
      frame_.clear();
      escape_ = false;
      continue;
    }
    if (reception_ == Reception::kIdle) continue;
    if (reception_ == Reception::kAddress) {
      const auto found = units_.find(b);
      // Without a target, bytes are neither echoed nor unscrambled.
      target_ = b < 240 && found != units_.end() ? &found->second : nullptr;
      frame_.push_back(b);
      reception_ = Reception::kBody;
      if (target_ != nullptr && target_->echoes) line_.SendToHost(Bytes{b});
      continue;
    }
    // Echoes the raw byte, so both halves of an escape pair go back.
    if (target_ != nullptr && target_->echoes) line_.SendToHost(Bytes{b});
    if (b == kEscape) {
      escape_ = true;
      continue;
    }
    std::uint8_t value = b;
    if (escape_) {
      escape_ = false;
      value = b == 0x00 ? kEscape : kStart;
    }
    // Unescaping comes first because the sender scrambles before it escapes.
    if (target_ != nullptr) value ^= target_->key;
    frame_.push_back(value);
    // L leaves out the address: L 11 means 12 bytes here.
    if (frame_.size() == static_cast<std::size_t>(frame_[1]) + 1) {
      reception_ = Reception::kIdle;
      frames_.push_back(frame_);
      OnFrame(frame_);
    }
  }
}

void ScriptedUnits::OnFrame(const Bytes& plain) {
  if (ChecksumOf(plain) != 0) return;
  const std::uint8_t address = plain[0];
  const Bytes body(plain.begin() + 2, plain.end() - 1);
  if (address == 251) {
    AnswerEnumeration(body);
  } else if (address == 250 && body.size() == 2 && units_.count(body[0]) != 0) {
    PeerUnit& unit = units_[body[0]];
    // With ID 0x1234 and a sent byte of 0x10 the key is 0x10 + 0x34 + 0x12 = 0x56.
    unit.key = static_cast<std::uint8_t>(body[1] + (unit.deviceId & 0xFF) + (unit.deviceId >> 8));
    unit.session = true;
    Reply({3, 100}, false, nullptr, false);
  } else if (address < 240 && target_ != nullptr && target_->session) {
    AnswerRequest(*target_, body);
  }
}

void ScriptedUnits::AnswerEnumeration(const Bytes& parameters) {
  if (parameters.empty()) return;
  const auto found = units_.find(parameters[0]);
  if (found == units_.end() || !found->second.answersCalls) return;
  const PeerUnit& unit = found->second;
  const std::uint8_t idLow = unit.deviceId & 0xFF;
  const std::uint8_t idHigh = unit.deviceId >> 8;
  // A call that also carries an ID is answered only if the ID matches.
  if (parameters.size() == 3 && (parameters[1] != idLow || parameters[2] != idHigh)) return;
  Bytes reply{0, 100, unit.flags};
  if ((unit.flags & 0x80) != 0) reply.push_back(unit.echoByte.value_or(0));
  reply.insert(reply.end(), {idLow, idHigh});
  // Filled in last, as the optional echo byte changes the length; the 1 is for the checksum.
  reply[0] = static_cast<std::uint8_t>(reply.size() + 1);
  Reply(reply, false, nullptr, false);
}

void ScriptedUnits::AnswerRequest(PeerUnit& unit, const Bytes& body) {
  std::optional<Misdeed> misdeed;
  if (!unit.misdeeds.empty()) {
    misdeed = unit.misdeeds.front();
    unit.misdeeds.pop_front();
  }
  if (misdeed == Misdeed::kSilence) return;
  std::optional<Answer> answer;
  // The fallback value only leads to the default branch; the misdeed itself stays empty, so the
  // reply is sent.
  switch (misdeed.value_or(Misdeed::kLostReply)) {
    case Misdeed::kBusy:
      answer = Answer{181, {}};
      break;
    case Misdeed::kRejected:
      answer = Answer{34, {}};
      break;
    case Misdeed::kCode147:
      answer = Answer{147, {}};
      break;
    case Misdeed::kCode215:
      answer = Answer{215, {}};
      break;
    case Misdeed::kUnknownCode:
      answer = Answer{99, {}};
      break;
    default:
      if (unit.onRequest) {
        answer = unit.onRequest(body);
      } else if (body.size() >= 2 && body[0] == 0 && body[1] == 1) {
        Bytes info = unit.info;
        info.resize(20, 0);
        answer = Answer{100, info};
      } else {
        answer = Answer{100, {}};
      }
  }
  if (!answer) return;
  Bytes reply{static_cast<std::uint8_t>(answer->data.size() + 3), answer->code};
  reply.insert(reply.end(), answer->data.begin(), answer->data.end());
  // Itself, code and checksum need at least 3, so L 2 is impossible.
  if (misdeed == Misdeed::kShortLength) reply = {2, answer->code};
  if (misdeed == Misdeed::kLostReply) {
    reply.push_back(ChecksumOf(reply));
    // The unit's key moves as if it had replied, leaving the host one step behind.
    unit.key = static_cast<std::uint8_t>(unit.key + reply.back());
    return;
  }
  Reply(reply, true, &unit, misdeed == Misdeed::kBadChecksum);
}

void ScriptedUnits::Reply(const Bytes& plainWithoutChecksum, bool scrambled, PeerUnit* unit,
                          bool spoilChecksum) {
  Bytes plain = plainWithoutChecksum;
  plain.push_back(ChecksumOf(plain));
  // Saved before spoiling, so the key advances by the correct checksum.
  const std::uint8_t checksum = plain.back();
  if (spoilChecksum) ++plain.back();
  Bytes sent = plain;
  if (scrambled) {
    for (std::uint8_t& b : sent) b ^= unit->key;
    unit->key = static_cast<std::uint8_t>(unit->key + checksum);
  }
  line_.SendToHost(Escaped(sent), replyDelayMs, byteGapMs);
}

}  // namespace krymsbus::testing
