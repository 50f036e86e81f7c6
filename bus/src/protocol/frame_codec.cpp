/*
 * Builds and takes apart frames in memory. Sending computes the checksum on plain bytes, then
 * scrambles, then escapes; FrameGatherer undoes this in reverse order, one byte at a time.
 * ReplyDecoder sits on a gatherer and uses the length byte to tell when a reply is complete. Both
 * need Start before each new frame, since it sets the key and clears the state.
 */
#include "protocol/frame_codec.h"

namespace krymsbus {
namespace {

constexpr std::uint8_t kEscapedEscape = 0x00;
constexpr std::uint8_t kEscapedStart = 0x01;
constexpr std::size_t kMinReplyLength = 3;

// Makes the sum of all covered bytes 0 modulo 256; a sum of 0 gives 0.
std::uint8_t Negated(std::uint8_t sum) { return static_cast<std::uint8_t>(0x100 - sum); }

}  // namespace

std::optional<std::vector<std::uint8_t>> BuildRequest(std::uint8_t address,
                                                      std::span<const std::uint8_t> body) {
  if (body.size() > kMaxRequestBody) return std::nullopt;
  std::vector<std::uint8_t> plain{kStartByte, address, static_cast<std::uint8_t>(body.size() + 2)};
  plain.insert(plain.end(), body.begin(), body.end());
  std::uint8_t sum = 0;
  // Starts at 1 because the start byte is not summed. Address 5 with body 00 01 gives length 4,
  // sum 10 and checksum F6.
  for (std::size_t index = 1; index < plain.size(); ++index) sum += plain[index];
  plain.push_back(Negated(sum));
  return plain;
}

void AppendEscaped(std::uint8_t b, std::vector<std::uint8_t>& out) {
  if (b == kEscapeByte || b == kStartByte) {
    out.push_back(kEscapeByte);
    out.push_back(b == kEscapeByte ? kEscapedEscape : kEscapedStart);
  } else {
    out.push_back(b);
  }
}

// plain must hold at least the start byte and the address.
std::vector<std::uint8_t> EncodeRequest(std::span<const std::uint8_t> plain, std::uint8_t key) {
  std::vector<std::uint8_t> out(plain.begin(), plain.begin() + 2);
  const bool scrambled = IsScrambledAddress(plain[1]);
  for (const std::uint8_t b : plain.subspan(2)) {
    // Scrambling comes before escaping because the key can create a reserved byte: FF with key 10
    // (hex) becomes EF and goes out as EF 00.
    AppendEscaped(scrambled ? static_cast<std::uint8_t>(b ^ key) : b, out);
  }
  return out;
}

std::vector<std::uint8_t> EncodeReply(std::span<const std::uint8_t> plainWithoutChecksum,
                                      bool scrambled, std::uint8_t key, std::uint8_t& checksum) {
  std::uint8_t sum = 0;
  for (const std::uint8_t b : plainWithoutChecksum) sum += b;
  checksum = Negated(sum);
  std::vector<std::uint8_t> out;
  const auto append = [&](std::uint8_t b) {
    AppendEscaped(scrambled ? static_cast<std::uint8_t>(b ^ key) : b, out);
  };
  for (const std::uint8_t b : plainWithoutChecksum) append(b);
  append(checksum);
  return out;
}

void FrameGatherer::Start(bool scrambled, std::uint8_t key, std::uint8_t initialSum) {
  scrambled_ = scrambled;
  key_ = key;
  initialSum_ = initialSum;
  sum_ = initialSum;
  length_ = 0;
  escapePending_ = false;
}

FrameGatherer::Step FrameGatherer::Feed(std::uint8_t received) {
  std::uint8_t value = received;
  if (escapePending_) {
    escapePending_ = false;
    if (received != kEscapedEscape && received != kEscapedStart) {
      length_ = 0;
      // Back to the initial sum, not to 0, so that an address counted at Start stays counted. The
      // next byte is then taken as the length.
      sum_ = initialSum_;
      return Step::kDiscarded;
    }
    value = received == kEscapedEscape ? kEscapeByte : kStartByte;
  } else if (received == kEscapeByte) {
    escapePending_ = true;
    return Step::kEscapePending;
  }
  if (length_ == bytes_.size()) return Step::kOverflow;
  if (scrambled_) value ^= key_;
  bytes_[length_++] = value;
  sum_ += value;
  return Step::kTaken;
}

void ReplyDecoder::Start(bool scrambled, std::uint8_t key) {
  gatherer_.Start(scrambled, key, 0);
  state_ = State::kGathering;
}

ReplyDecoder::State ReplyDecoder::Feed(std::uint8_t received) {
  // After completion or a break, further bytes are ignored until Start.
  if (state_ != State::kGathering) return state_;
  if (gatherer_.Feed(received) != FrameGatherer::Step::kTaken) return state_;
  const std::size_t announced = gatherer_.Bytes()[0];
  if (announced < kMinReplyLength) {
    state_ = State::kBroken;
  } else if (gatherer_.Length() == announced) {
    state_ = State::kComplete;
  }
  return state_;
}

std::span<const std::uint8_t> ReplyDecoder::Data() const {
  const auto bytes = gatherer_.Bytes();
  // Leaves out length, code and checksum: a length of 5 gives two data bytes. Before completion
  // the subtraction could wrap around.
  return bytes.subspan(2, bytes.size() - 3);
}

}  // namespace krymsbus
