// The frame layer of the simulated bus: checksums, byte escaping, session
// scrambling, request and reply framing. Written from the protocol tables
// alone; it deliberately shares nothing with the bus library, so that a
// mistake on one side cannot cancel the same mistake on the other.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace unitsim {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kStartByte = 0xF0;
inline constexpr std::uint8_t kEscapeByte = 0xEF;

// Addresses with a meaning of their own; frames to them are never scrambled.
inline constexpr std::uint8_t kSessionOpenAddress = 250;
inline constexpr std::uint8_t kEnumerationAddress = 251;
inline constexpr std::uint8_t kBroadcastAddress = 254;
inline constexpr std::uint8_t kHighestDeviceAddress = 238;

enum ReplyCode : std::uint8_t {
  kDone = 100,
  kRejected = 34,
  kNegative = 147,
  kBusy = 181,
  kRefused = 215,
};

// Frames to device addresses (below 240) are scrambled with the session key.
bool isScrambledAddress(std::uint8_t address);

// The byte that makes (seed + bytes) sum to 0 modulo 256.
std::uint8_t closingChecksum(std::uint8_t seed, std::span<const std::uint8_t> bytes);

// Appends one plain byte in its escaped form.
void appendEscaped(Bytes& out, std::uint8_t plain);

// A request as it goes on the line: start byte, address, then L, the
// parameters and the checksum, scrambled with key when the address is a
// device address and escaped. `parameters` are the bytes after L.
Bytes encodeRequest(std::uint8_t address, std::span<const std::uint8_t> parameters,
                    std::uint8_t key = 0);

struct EncodedReply {
  Bytes wire;             // what goes on the line
  Bytes plain;            // L, code, data, checksum before scrambling
  std::uint8_t checksum;  // plain checksum byte, by which session keys advance
};

// Plain bytes as they go on the line: scrambled with key when given, escaped.
Bytes toWire(std::span<const std::uint8_t> plain, std::optional<std::uint8_t> key);

// A reply: L, code, data, checksum; scrambled with key when given, escaped.
EncodedReply encodeReply(std::uint8_t code, std::span<const std::uint8_t> data,
                         std::optional<std::uint8_t> key);

// Turns escaped line bytes back into plain bytes, one at a time.
class Unescaper {
 public:
  enum class Result { kPending, kByte, kInvalid };
  Result push(std::uint8_t wire, std::uint8_t& plain);
  void reset() { pending_ = false; }

 private:
  bool pending_ = false;
};

// Gathers bytes that start with their own length L (which counts itself and
// the closing checksum): unescapes, unscrambles, and says when L bytes are in.
class LengthFramedBytes {
 public:
  enum class Status { kGathering, kComplete, kInvalid };

  void begin(std::optional<std::uint8_t> key);
  Status push(std::uint8_t wire);
  const Bytes& bytes() const { return bytes_; }

 private:
  std::optional<std::uint8_t> key_;
  Unescaper unescaper_;
  Bytes bytes_;
};

// Gathers one request after its start byte and address.
class RequestDecoder {
 public:
  using Status = LengthFramedBytes::Status;

  void begin(std::uint8_t address, std::optional<std::uint8_t> key);
  Status push(std::uint8_t wire) { return bytes_.push(wire); }

  std::uint8_t address() const { return address_; }
  // L, parameters and checksum, plain.
  const Bytes& frame() const { return bytes_.bytes(); }
  // The parameters between L and the checksum.
  std::span<const std::uint8_t> parameters() const;
  bool checksumValid() const;

 private:
  std::uint8_t address_ = 0;
  LengthFramedBytes bytes_;
};

// Gathers one reply: L, code, data, checksum.
class ReplyDecoder {
 public:
  using Status = LengthFramedBytes::Status;

  void begin(std::optional<std::uint8_t> key) { bytes_.begin(key); }
  Status push(std::uint8_t wire) { return bytes_.push(wire); }

  const Bytes& reply() const { return bytes_.bytes(); }
  std::uint8_t code() const { return reply().size() > 1 ? reply()[1] : 0; }
  std::span<const std::uint8_t> data() const;
  bool checksumValid() const;

 private:
  LengthFramedBytes bytes_;
};

}  // namespace unitsim
