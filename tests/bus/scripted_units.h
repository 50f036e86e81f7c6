// Units played on the peer side of an in-process line. They decode the host's
// frames with a codec of their own (so a mistake in the library's codec does
// not cancel itself out), answer as units do, and can be told to misbehave.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "line/in_process_line.h"

namespace krymsbus::testing {

using Bytes = std::vector<std::uint8_t>;

struct Answer {
  std::uint8_t code = 100;
  Bytes data;
};

// How a unit spoils its next exchange with a scrambled request.
enum class Misdeed {
  kSilence,      // the request is not carried out, nothing comes back
  kLostReply,    // carried out, key moved, the reply lost on the line
  kBadChecksum,  // the reply's checksum is off by one
  kShortLength,  // a reply whose length byte is 2
  kBusy,         // reply code 181
  kRejected,     // reply code 34
  kCode147,
  kCode215,
  kUnknownCode,  // reply code 99
};

struct PeerUnit {
  std::uint8_t address = 0;
  std::uint16_t deviceId = 0;
  std::uint8_t flags = 0;                // enumeration answer flags
  std::optional<std::uint8_t> echoByte;  // sent when flags bit 7 is set
  bool echoes = false;                   // writes back each byte of a frame to it
  bool answersCalls = true;              // answers the enumeration call and the probe
  Bytes info{3, 0x01, 0x01, 16, 2, 7};   // device information: class, model, minor, hw, major
  std::uint8_t key = 0;
  bool session = false;
  std::deque<Misdeed> misdeeds;
  // Answers the plain body of a scrambled request; none means silence. When
  // unset, command 1 gets the information above and everything else done.
  std::function<std::optional<Answer>(const Bytes& body)> onRequest;
};

class ScriptedUnits {
 public:
  explicit ScriptedUnits(InProcessLine& line);

  PeerUnit& Add(std::uint8_t address, std::uint16_t deviceId);
  PeerUnit& Unit(std::uint8_t address) { return units_.at(address); }
  void Remove(std::uint8_t address) { units_.erase(address); }

  // Every frame heard, plain: address, L, body, checksum (start byte left
  // out, unescaped and unscrambled with the key the unit held).
  const std::vector<Bytes>& Frames() const { return frames_; }
  // The bodies of the frames to one address.
  std::vector<Bytes> BodiesTo(std::uint8_t address) const;
  void ClearFrames() { frames_.clear(); }

  // Sees every write of the host before the units do.
  std::function<void(std::span<const std::uint8_t>)> onHostWrite;
  std::int64_t replyDelayMs = 2;
  std::int64_t byteGapMs = 1;

 private:
  void OnHostBytes(std::span<const std::uint8_t> bytes);
  void OnFrame(const Bytes& plain);
  void Reply(const Bytes& plainWithoutChecksum, bool scrambled, PeerUnit* unit, bool spoilChecksum);
  void AnswerEnumeration(const Bytes& parameters);
  void AnswerRequest(PeerUnit& unit, const Bytes& body);

  InProcessLine& line_;
  std::map<std::uint8_t, PeerUnit> units_;
  std::vector<Bytes> frames_;
  // The frame being received.
  enum class Reception { kIdle, kAddress, kBody };
  Reception reception_ = Reception::kIdle;
  Bytes frame_;
  bool escape_ = false;
  PeerUnit* target_ = nullptr;
};

// Line bytes of a frame built by hand, for golden comparisons and for frames
// the tests send as a master would.
Bytes Escaped(const Bytes& plain);
std::uint8_t ChecksumOf(const Bytes& bytes);

}  // namespace krymsbus::testing
