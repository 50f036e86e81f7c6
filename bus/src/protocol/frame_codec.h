// The bytes of the bus: request frames and replies, their checksum, the
// escaping of 0xEF and 0xF0 and the scrambling with a session key. Nothing
// here touches a port, so every rule can be checked on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace krymsbus {

inline constexpr std::uint8_t kStartByte = 0xF0;
inline constexpr std::uint8_t kEscapeByte = 0xEF;
inline constexpr std::uint8_t kSessionOpenAddress = 250;
inline constexpr std::uint8_t kEnumerationAddress = 251;
inline constexpr std::uint8_t kGuestAddress = 252;
inline constexpr std::uint8_t kBroadcastAddress = 254;
// Frames to addresses below this are scrambled with the device's session key.
inline constexpr std::uint8_t kFirstUnscrambledAddress = 240;
inline constexpr int kHighestUnitAddress = 238;

// The length byte counts itself and the checksum, so a body holds at most
// 253 bytes; a reply's data at most 252.
inline constexpr std::size_t kFrameBufferSize = 256;
inline constexpr std::size_t kMaxLengthByte = 255;
inline constexpr std::size_t kMaxRequestBody = kMaxLengthByte - 2;
inline constexpr std::size_t kMaxReplyData = kMaxLengthByte - 3;

// Reply codes.
inline constexpr std::uint8_t kReplyDone = 100;
inline constexpr std::uint8_t kReplyRejected = 34;
inline constexpr std::uint8_t kReplyNegative147 = 147;
inline constexpr std::uint8_t kReplyBusy = 181;
inline constexpr std::uint8_t kReplyNegative215 = 215;

inline bool IsScrambledAddress(std::uint8_t address) { return address < kFirstUnscrambledAddress; }

// The plain bytes of one request: start byte, address, L, body, checksum.
// Null when the body does not fit the length byte.
std::optional<std::vector<std::uint8_t>> BuildRequest(std::uint8_t address,
                                                      std::span<const std::uint8_t> body);

// Appends b as it goes on the line: 0xEF as EF 00, 0xF0 as EF 01.
void AppendEscaped(std::uint8_t b, std::vector<std::uint8_t>& out);

// The line form of a plain request: start byte and address as they are, every
// further byte scrambled with key (for addresses below 240) and escaped.
std::vector<std::uint8_t> EncodeRequest(std::span<const std::uint8_t> plain, std::uint8_t key);

// The line form of a reply whose plain bytes (L, code, data) are given; the
// checksum is appended. Scrambled with key when scrambled is set. The plain
// checksum byte is returned through checksum.
std::vector<std::uint8_t> EncodeReply(std::span<const std::uint8_t> plainWithoutChecksum,
                                      bool scrambled, std::uint8_t key, std::uint8_t& checksum);

// Gathers received bytes: undoes the escaping and the scrambling and keeps
// the running sum. An escape byte followed by anything but 00 or 01 discards
// what was gathered. Never holds more than the 256-byte buffer.
class FrameGatherer {
 public:
  enum class Step { kEscapePending, kTaken, kDiscarded, kOverflow };

  void Start(bool scrambled, std::uint8_t key, std::uint8_t initialSum);
  Step Feed(std::uint8_t received);

  std::span<const std::uint8_t> Bytes() const { return {bytes_.data(), length_}; }
  std::size_t Length() const { return length_; }
  std::uint8_t Sum() const { return sum_; }

 private:
  std::array<std::uint8_t, kFrameBufferSize> bytes_{};
  std::size_t length_ = 0;
  std::uint8_t sum_ = 0;
  std::uint8_t initialSum_ = 0;
  std::uint8_t key_ = 0;
  bool scrambled_ = false;
  bool escapePending_ = false;
};

// Decodes one reply: L, code, data, checksum. A length byte below 3 cannot
// hold a code and a checksum, so the reply counts as broken at once.
class ReplyDecoder {
 public:
  enum class State { kGathering, kComplete, kBroken };

  void Start(bool scrambled, std::uint8_t key);
  State Feed(std::uint8_t received);

  // Valid once complete.
  bool ChecksumRight() const { return gatherer_.Sum() == 0; }
  std::uint8_t Code() const { return gatherer_.Bytes()[1]; }
  std::span<const std::uint8_t> Data() const;
  std::uint8_t ChecksumByte() const { return gatherer_.Bytes().back(); }

 private:
  FrameGatherer gatherer_;
  State state_ = State::kGathering;
};

}  // namespace krymsbus
