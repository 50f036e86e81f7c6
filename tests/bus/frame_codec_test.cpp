// Frames on the line: checksum, escaping, scrambling and reply decoding.
#include "protocol/frame_codec.h"

#include <gtest/gtest.h>

#include "protocol/enumeration_answer.h"
#include "scripted_units.h"

namespace krymsbus {
namespace {

using testing::Bytes;

// Checks the frame codec as pure byte work, with no line or clock. Requests are built plain by
// BuildRequest and then scrambled and escaped by EncodeRequest, which LineOfRequest chains, giving
// no bytes when the body is refused. Replies run the other way: a ReplyDecoder is started with its
// key setting, takes one byte at a time and reports its state after each. The last tests parse the
// data of enumeration answers by their flags byte.
Bytes LineOfRequest(std::uint8_t address, const Bytes& body, std::uint8_t key = 0) {
  const auto plain = BuildRequest(address, body);
  return plain ? EncodeRequest(*plain, key) : Bytes{};
}

TEST(FrameCodec, EnumerationCallsAsTheyGoOnTheLine) {
  // The checksum brings the sum from the address on to zero modulo 256: 0xFB + 0x03 + 0x13 =
  // 0x111, so it is 0xEF. That is the escape byte itself, so it goes out as EF 00.
  EXPECT_EQ(LineOfRequest(251, {19}), (Bytes{0xF0, 0xFB, 0x03, 0x13, 0xEF, 0x00}));
  EXPECT_EQ(LineOfRequest(251, {12}), (Bytes{0xF0, 0xFB, 0x03, 0x0C, 0xF6}));
}

TEST(FrameCodec, ScrambledByteThatBecomesStartByteIsEscaped) {
  // L = 3 scrambled with 0xF3 is 0xF0.
  const Bytes line = LineOfRequest(5, {0}, 0xF3);
  ASSERT_GE(line.size(), 4u);
  EXPECT_EQ((Bytes{line[0], line[1], line[2], line[3]}), (Bytes{0xF0, 0x05, 0xEF, 0x01}));
}

TEST(FrameCodec, FramesToReservedAddressesAreNotScrambled) {
  EXPECT_EQ(LineOfRequest(250, {7, 1}, 0x55), LineOfRequest(250, {7, 1}, 0));
  EXPECT_EQ(LineOfRequest(254, {0}, 0x55), LineOfRequest(254, {0}, 0));
  EXPECT_NE(LineOfRequest(7, {0}, 0x55), LineOfRequest(7, {0}, 0));
}

TEST(FrameCodec, ABodyThatWouldWrapTheLengthByteIsRefused) {
  // The length byte counts itself, the body and the checksum: 253 + 2 = 255 still fits, while 254
  // + 2 = 256 would wrap to 0.
  EXPECT_TRUE(BuildRequest(3, Bytes(253, 1)).has_value());
  EXPECT_FALSE(BuildRequest(3, Bytes(254, 1)).has_value());
}

// Returns the state after the last byte only; an empty line gives kGathering.
ReplyDecoder::State Feed(ReplyDecoder& decoder, const Bytes& line) {
  ReplyDecoder::State state = ReplyDecoder::State::kGathering;
  for (const std::uint8_t b : line) state = decoder.Feed(b);
  return state;
}

TEST(FrameCodec, ReplyIsUnescapedBeforeItIsUnscrambled) {
  // Plain reply 5, 100, 0xF0 ^ key ... sent scrambled with key 0x0F: the data
  // byte 0xFF goes out as 0xF0, escaped EF 01.
  const std::uint8_t key = 0x0F;
  Bytes plain{5, 100, 0xFF, 0x01};
  // 5 + 100 + 0xFF + 1 = 0x169, so the checksum is 0x97, taken over the plain bytes before
  // scrambling.
  plain.push_back(testing::ChecksumOf(plain));
  Bytes scrambled = plain;
  for (auto& b : scrambled) b ^= key;
  ReplyDecoder decoder;
  decoder.Start(true, key);
  ASSERT_EQ(Feed(decoder, testing::Escaped(scrambled)), ReplyDecoder::State::kComplete);
  EXPECT_TRUE(decoder.ChecksumRight());
  EXPECT_EQ(decoder.Code(), 100);
  EXPECT_EQ(Bytes(decoder.Data().begin(), decoder.Data().end()), (Bytes{0xFF, 0x01}));
  EXPECT_EQ(decoder.ChecksumByte(), plain.back());
}

TEST(FrameCodec, ReplyLengthsBelowThreeAreBrokenAtOnce) {
  // The shortest reply is length, code and checksum, which makes three bytes.
  for (const std::uint8_t length : {0, 1, 2}) {
    ReplyDecoder decoder;
    decoder.Start(false, 0);
    EXPECT_EQ(decoder.Feed(length), ReplyDecoder::State::kBroken) << int{length};
  }
}

TEST(FrameCodec, AnEscapeFollowedByAnythingElseDiscardsTheGatheredBytes) {
  ReplyDecoder decoder;
  decoder.Start(false, 0);
  // The 3 gathered before the bad escape must go, so that the next 3 is read as a new length.
  EXPECT_EQ(Feed(decoder, {3, 0xEF, 0x07}), ReplyDecoder::State::kGathering);
  EXPECT_EQ(Feed(decoder, {3, 100, 0x99}), ReplyDecoder::State::kComplete);
  EXPECT_TRUE(decoder.ChecksumRight());
}

TEST(FrameCodec, WrongChecksumIsSeen) {
  ReplyDecoder decoder;
  decoder.Start(false, 0);
  // 3 + 100 needs 0x99. Completion goes by the length alone, so callers must ask for the checksum
  // separately.
  ASSERT_EQ(Feed(decoder, {3, 100, 0x98}), ReplyDecoder::State::kComplete);
  EXPECT_FALSE(decoder.ChecksumRight());
}

TEST(EnumerationAnswer, FlagsEchoByteAndIdentifier) {
  // Flag 0x80 announces an echo byte, and echoType is that byte plus one; without the flag it
  // stays 0. The identifier comes low byte first, even when bigEndian is set.
  const auto withEcho = ParseEnumerationAnswer(Bytes{0x80, 0x01, 0x34, 0x12});
  ASSERT_TRUE(withEcho);
  EXPECT_EQ(withEcho->echoType, 2);
  EXPECT_EQ(withEcho->deviceId, 0x1234);
  const auto echoOn = ParseEnumerationAnswer(Bytes{0x80, 0x00, 0x34, 0x12});
  ASSERT_TRUE(echoOn);
  EXPECT_EQ(echoOn->echoType, 1);
  const auto noEcho = ParseEnumerationAnswer(Bytes{0x22, 0x78, 0x56});
  ASSERT_TRUE(noEcho);
  EXPECT_EQ(noEcho->bigEndian, 1);
  EXPECT_EQ(noEcho->wideIndex, 1);
  EXPECT_EQ(noEcho->echoType, 0);
  EXPECT_EQ(noEcho->deviceId, 0x5678);
}

TEST(EnumerationAnswer, AnswersTooShortForTheirFlagsAreNoAnswers) {
  EXPECT_FALSE(ParseEnumerationAnswer(Bytes{}));
  // Without the echo flag three bytes are needed, with it four; each of these is one short.
  EXPECT_FALSE(ParseEnumerationAnswer(Bytes{0x00, 0x01}));
  EXPECT_FALSE(ParseEnumerationAnswer(Bytes{0x80, 0x00, 0x01}));
}

}  // namespace
}  // namespace krymsbus
