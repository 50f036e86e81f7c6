// The frame codec against the literal frames the protocol tables give.
#include <gtest/gtest.h>

#include "frame_codec.h"

namespace unitsim {
namespace {

// Feeds a whole wire frame to the decoder. The start byte is skipped and the address goes to
// begin(), so the returned frame starts with L. The status is that of the last byte pushed;
// callers assert kComplete before they rely on the content.
Bytes decodeRequest(const Bytes& wire, std::optional<std::uint8_t> key,
                    RequestDecoder::Status& status) {
  RequestDecoder decoder;
  decoder.begin(wire.at(1), key);
  status = RequestDecoder::Status::kGathering;
  for (std::size_t i = 2; i < wire.size(); ++i) status = decoder.push(wire[i]);
  EXPECT_TRUE(status != RequestDecoder::Status::kComplete || decoder.checksumValid());
  return decoder.frame();
}

TEST(FrameCodec, EnumerationCallsGoOutAsTheTablesShow) {
  // To address 19 the checksum is 0xEF, which goes out escaped.
  EXPECT_EQ(encodeRequest(kEnumerationAddress, Bytes{19}),
            (Bytes{0xF0, 0xFB, 0x03, 0x13, 0xEF, 0x00}));
  // Address and plain bytes sum to 0 modulo 256: 0xFB + 0x03 + 0x0C + 0xF6 = 0x200. Here no byte
  // needs an escape.
  EXPECT_EQ(encodeRequest(kEnumerationAddress, Bytes{12}), (Bytes{0xF0, 0xFB, 0x03, 0x0C, 0xF6}));
}

TEST(FrameCodec, FramesToSpecialAddressesAreNeverScrambled) {
  for (std::uint8_t address : {kSessionOpenAddress, kEnumerationAddress, kBroadcastAddress}) {
    EXPECT_EQ(encodeRequest(address, Bytes{5, 6}, 0x5A), encodeRequest(address, Bytes{5, 6}, 0));
  }
  // The counterpart: for an ordinary address the key does change the wire bytes, so the equalities
  // above mean something.
  EXPECT_NE(encodeRequest(7, Bytes{5, 6}, 0x5A), encodeRequest(7, Bytes{5, 6}, 0));
}

TEST(FrameCodec, ChecksumCoversTheAddressAndEveryPlainByte) {
  const Bytes wire = encodeRequest(3, Bytes{16, 0x2C, 0x01}, 0x37);
  RequestDecoder::Status status{};
  const Bytes plain = decodeRequest(wire, 0x37, status);
  ASSERT_EQ(status, RequestDecoder::Status::kComplete);
  EXPECT_EQ(plain.front(), 5);  // L counts itself and the checksum
  // The sum starts with the address, which is not part of the plain frame: 3 + 5 + 16 + 44 + 1 =
  // 69, so the checksum is 187.
  unsigned sum = 3;
  for (std::uint8_t b : plain) sum += b;
  EXPECT_EQ(sum % 256, 0u);
}

TEST(FrameCodec, ScrambledByteThatBecomesStartByteIsEscaped) {
  // Parameter 0x3C scrambled with key 0xCC is 0xF0.
  const Bytes wire = encodeRequest(5, Bytes{0x3C}, 0xCC);
  ASSERT_GE(wire.size(), 5u);
  // Start byte, address and L fill wire[0] to wire[2], so the escaped pair for the parameter
  // begins at 3.
  EXPECT_EQ(wire[3], 0xEF);
  EXPECT_EQ(wire[4], 0x01);
  RequestDecoder::Status status{};
  const Bytes plain = decodeRequest(wire, 0xCC, status);
  ASSERT_EQ(status, RequestDecoder::Status::kComplete);
  EXPECT_EQ(plain[1], 0x3C);
}

TEST(FrameCodec, ReplyIsEscapedAfterScramblingAndReadBackBeforeUnscrambling) {
  // Code 100 scrambled with key 0x94 is 0xF0: it goes out as EF 01.
  const EncodedReply reply = encodeReply(kDone, {}, std::uint8_t{0x94});
  // A reply has neither start byte nor address: L is 3, and the checksum completes 3 + 100 to 256.
  // The code is therefore at wire[1], and the decoder takes the wire from its first byte.
  EXPECT_EQ(reply.plain, (Bytes{3, 100, static_cast<std::uint8_t>(0x100 - 103)}));
  EXPECT_EQ(reply.wire[1], 0xEF);
  EXPECT_EQ(reply.wire[2], 0x01);

  ReplyDecoder decoder;
  decoder.begin(std::uint8_t{0x94});
  ReplyDecoder::Status status = ReplyDecoder::Status::kGathering;
  for (std::uint8_t b : reply.wire) status = decoder.push(b);
  ASSERT_EQ(status, ReplyDecoder::Status::kComplete);
  EXPECT_TRUE(decoder.checksumValid());
  EXPECT_EQ(decoder.code(), kDone);
  EXPECT_EQ(reply.checksum, reply.plain.back());
}

TEST(FrameCodec, EscapeFollowedByAnythingElseDiscardsTheFrame) {
  RequestDecoder decoder;
  decoder.begin(kEnumerationAddress, std::nullopt);
  EXPECT_EQ(decoder.push(0x03), RequestDecoder::Status::kGathering);
  // The escape byte alone is not yet an error; the byte after it decides. 0x00 stands for 0xEF and
  // 0x01 for 0xF0.
  EXPECT_EQ(decoder.push(0xEF), RequestDecoder::Status::kGathering);
  EXPECT_EQ(decoder.push(0x02), RequestDecoder::Status::kInvalid);
}

// Three is the shortest reply: L itself, the code and the checksum.
TEST(FrameCodec, LengthBelowThreeIsInvalid) {
  ReplyDecoder decoder;
  decoder.begin(std::nullopt);
  EXPECT_EQ(decoder.push(0x02), ReplyDecoder::Status::kInvalid);
}

TEST(FrameCodec, WrongKeyGivesWrongChecksum) {
  const Bytes wire = encodeRequest(9, Bytes{0, 1}, 0x10);
  RequestDecoder decoder;
  decoder.begin(9, std::uint8_t{0x11});
  RequestDecoder::Status status{};
  for (std::size_t i = 2; i < wire.size(); ++i) status = decoder.push(wire[i]);
  // Two outcomes are accepted, since a misread L can leave the decoder waiting for more bytes
  // instead of completing with a bad checksum.
  EXPECT_FALSE(status == RequestDecoder::Status::kComplete && decoder.checksumValid());
}

}  // namespace
}  // namespace unitsim
