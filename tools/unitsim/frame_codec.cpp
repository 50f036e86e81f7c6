/*
 * Builds request and reply frames and takes them apart again. Outgoing bytes are assembled plain,
 * closed with a checksum, XORed with the key and then escaped; the decoders undo this per byte in
 * reverse, escape first. Checksums therefore cover plain bytes. A decoder needs begin() before
 * each frame, and push() reports completeness by length alone, so checksumValid() is a separate
 * step after kComplete.
 */
#include "frame_codec.h"

#include <numeric>

namespace unitsim {

namespace {

std::uint8_t byteSum(std::uint8_t seed, std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), unsigned{seed}));
}

}  // namespace

bool isScrambledAddress(std::uint8_t address) { return address < 240; }

std::uint8_t closingChecksum(std::uint8_t seed, std::span<const std::uint8_t> bytes) {
  // For seed 0 and bytes 03 64 the sum is 0x67 and the result 0x99, together 0x100. A sum of 0
  // gives 0x100, which the cast turns into 0.
  return static_cast<std::uint8_t>(0x100 - byteSum(seed, bytes));
}

void appendEscaped(Bytes& out, std::uint8_t plain) {
  if (plain == kEscapeByte) {
    out.push_back(kEscapeByte);
    out.push_back(0x00);
  } else if (plain == kStartByte) {
    // The start byte thus cannot occur inside an escaped body, and F0 on the line marks a frame's
    // beginning.
    out.push_back(kEscapeByte);
    out.push_back(0x01);
  } else {
    out.push_back(plain);
  }
}

Bytes encodeRequest(std::uint8_t address, std::span<const std::uint8_t> parameters,
                    std::uint8_t key) {
  Bytes plain;
  // L counts itself and the checksum: three parameters give 5. More than 253 parameters would not
  // fit in the byte.
  plain.push_back(static_cast<std::uint8_t>(parameters.size() + 2));
  plain.insert(plain.end(), parameters.begin(), parameters.end());
  // The address is outside L but seeds the checksum, just as RequestDecoder::checksumValid starts
  // its sum with it.
  plain.push_back(closingChecksum(address, plain));

  Bytes wire{kStartByte, address};
  const Bytes body = toWire(plain, isScrambledAddress(address) ? std::optional(key) : std::nullopt);
  wire.insert(wire.end(), body.begin(), body.end());
  return wire;
}

Bytes toWire(std::span<const std::uint8_t> plain, std::optional<std::uint8_t> key) {
  Bytes wire;
  // Scrambling comes first because it can produce a reserved byte: 0x10 with key 0xE0 becomes F0
  // and goes out as EF 01.
  for (std::uint8_t b : plain) appendEscaped(wire, key ? b ^ *key : b);
  return wire;
}

EncodedReply encodeReply(std::uint8_t code, std::span<const std::uint8_t> data,
                         std::optional<std::uint8_t> key) {
  EncodedReply reply;
  reply.plain.push_back(static_cast<std::uint8_t>(data.size() + 3));
  reply.plain.push_back(code);
  reply.plain.insert(reply.plain.end(), data.begin(), data.end());
  // Replies carry no address, so the sum starts at 0.
  reply.checksum = closingChecksum(0, reply.plain);
  reply.plain.push_back(reply.checksum);
  reply.wire = toWire(reply.plain, key);
  return reply;
}

Unescaper::Result Unescaper::push(std::uint8_t wire, std::uint8_t& plain) {
  if (pending_) {
    // Cleared before the byte is judged, so a bad escape does not affect the next one.
    pending_ = false;
    if (wire == 0x00) {
      plain = kEscapeByte;
      return Result::kByte;
    }
    if (wire == 0x01) {
      plain = kStartByte;
      return Result::kByte;
    }
    return Result::kInvalid;
  }
  if (wire == kEscapeByte) {
    pending_ = true;
    return Result::kPending;
  }
  plain = wire;
  return Result::kByte;
}

void LengthFramedBytes::begin(std::optional<std::uint8_t> key) {
  key_ = key;
  unescaper_.reset();
  bytes_.clear();
}

LengthFramedBytes::Status LengthFramedBytes::push(std::uint8_t wire) {
  std::uint8_t plain = 0;
  switch (unescaper_.push(wire, plain)) {
    case Unescaper::Result::kPending:
      return Status::kGathering;
    case Unescaper::Result::kInvalid:
      return Status::kInvalid;
    case Unescaper::Result::kByte:
      break;
  }
  if (key_) plain ^= *key_;
  bytes_.push_back(plain);
  // L counts itself through the checksum; nothing can be shorter than 3.
  if (bytes_.front() < 3) return Status::kInvalid;
  // Bytes pushed after kComplete would make the count pass L and read as gathering again.
  return bytes_.size() == bytes_.front() ? Status::kComplete : Status::kGathering;
}

void RequestDecoder::begin(std::uint8_t address, std::optional<std::uint8_t> key) {
  address_ = address;
  bytes_.begin(key);
}

std::span<const std::uint8_t> RequestDecoder::parameters() const {
  // Keeps the unsigned size() - 2 from wrapping while the frame is still short.
  if (frame().size() < 2) return {};
  return std::span<const std::uint8_t>(frame()).subspan(1, frame().size() - 2);
}

bool RequestDecoder::checksumValid() const { return byteSum(address_, frame()) == 0; }

std::span<const std::uint8_t> ReplyDecoder::data() const {
  if (reply().size() < 3) return {};
  return std::span<const std::uint8_t>(reply()).subspan(2, reply().size() - 3);
}

bool ReplyDecoder::checksumValid() const { return byteSum(0, reply()) == 0; }

}  // namespace unitsim
