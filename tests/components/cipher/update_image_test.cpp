// The update images' decipher against the containers of the independent
// fixture generator and the stream decipher over the same files.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "cipher_fixtures.h"
#include "components/cipher/kry_crypt.h"
#include "components/cipher/update_image.h"

namespace {

// Turns Qt's signed chars into the unsigned bytes that the image decipher takes.
std::vector<std::uint8_t> Bytes(const QByteArray& data) { return {data.begin(), data.end()}; }

// Size is that of the whole container, header included, not of the plain bytes.
struct TImageCase {
  const char* Name;
  const char* Container;
  const char* Plain;
  int Size;
};

// 166 bytes: header only; 421: one final block of 255; 422: a block and one byte.
class DecryptUpdateImageTest : public testing::TestWithParam<TImageCase> {};

TEST_P(DecryptUpdateImageTest, GivesTheLengthThenTheStreamDeciphersPlainBytes) {
  const QByteArray container = CipherFixture(GetParam().Container);
  // Pins the fixture's size first, so that a regenerated file cannot quietly stop testing the
  // block boundary its case is named for.
  ASSERT_EQ(container.size(), GetParam().Size);
  const auto image = KryCrypt::DecryptUpdateImage(Bytes(container));
  ASSERT_TRUE(image.has_value());
  const QByteArray plain = CipherFixture(GetParam().Plain);
  ASSERT_EQ(image->size(), 4u + static_cast<std::size_t>(plain.size()));
  // The image opens with the payload length, low byte first. The top byte is cast before shifting
  // because a byte promotes to int, and a value of 128 or more shifted by 24 would not fit in one.
  const std::uint32_t length = (*image)[0] | (*image)[1] << 8 | (*image)[2] << 16 |
                               static_cast<std::uint32_t>((*image)[3]) << 24;
  // The offset is 166, so the three sizes give lengths of 0, 255 and 256.
  EXPECT_EQ(length, static_cast<std::uint32_t>(GetParam().Size - KryCrypt::kPayloadOffset));
  const std::vector<std::uint8_t> body(image->begin() + 4, image->end());
  EXPECT_EQ(body, Bytes(plain));
  const CipherRun stream = Decipher(container);
  EXPECT_EQ(stream.result, KryCrypt::Result::Ok);
  EXPECT_EQ(body, Bytes(stream.output));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DecryptUpdateImageTest,
    testing::Values(TImageCase{"HeaderOnly", "golden-0.rdc", "plain-0.bin", 166},
                    TImageCase{"OneFinalBlock", "golden-255.rdc", "plain-255.bin", 421},
                    TImageCase{"BlockAndOne", "golden-256.rdc", "plain-256.bin", 422}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST(DecryptUpdateImage, RefusesAnImageShorterThanItsHeader) {
  const QByteArray container = CipherFixture("golden-0.rdc");
  // 165 bytes is one short of the smallest image. Unlike the stream decipher, which takes a cut
  // header as empty input, this function returns no value.
  EXPECT_FALSE(KryCrypt::DecryptUpdateImage(Bytes(container.left(165))).has_value());
  EXPECT_FALSE(KryCrypt::DecryptUpdateImage({}).has_value());
}

}  // namespace
