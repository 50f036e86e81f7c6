/*
 * Checks how a container header turns into a key: its leading mask picks some of the candidate
 * bytes that follow, the picked bytes in ascending order form the key material, and the MD5 digest
 * of that material is the key. Helpers build headers that select a wanted message, so published
 * digests can test the selection and the hash together. Other tests set mask bits by hand to pin
 * down the bit order and the two extremes.
 */
#include "components/cipher/container_header.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using KryCrypt::Header;

// A header whose mask selects the given candidates, holding the message's bytes
// in that order; every other candidate holds a byte that must not be taken.
Header HeaderSelecting(std::string_view message, const std::vector<int>& candidates) {
  Header header{};
  for (int c = 0; c < KryCrypt::kCandidateCount; ++c) header[KryCrypt::kMaskSize + c] = 0xEE;
  for (std::size_t n = 0; n < message.size(); ++n) {
    const int c = candidates[n];
    // Candidate c belongs to bit c % 8 of mask byte c / 8, so 70 sets bit 6 of byte 8. The
    // candidates must be listed in ascending order and be at least as many as the message has
    // bytes, because the material is read back in ascending order.
    header[c / 8] |= static_cast<std::uint8_t>(1u << (c % 8));
    header[KryCrypt::kMaskSize + c] = static_cast<std::uint8_t>(message[n]);
  }
  return header;
}

std::vector<int> FirstCandidates(std::size_t count) {
  std::vector<int> candidates(count);
  for (std::size_t c = 0; c < count; ++c) candidates[c] = static_cast<int>(c);
  return candidates;
}

QByteArray Hex(const KryCrypt::Key& key) {
  return QByteArray(reinterpret_cast<const char*>(key.data()), key.size()).toHex();
}

// The MD5 test suite of RFC 1321, each message put into a header as key material.
TEST(ContainerHeader, KeyIsTheMd5DigestOfTheKeyMaterial) {
  // The lengths matter to MD5's 64-byte blocks: 62 bytes leave no room for the padding and need a
  // second block, and 80 bytes fill more than one by themselves.
  const struct {
    std::string_view message;
    const char* digest;
  } suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& vector : suite) {
    const Header header = HeaderSelecting(vector.message, FirstCandidates(vector.message.size()));
    EXPECT_EQ(Hex(KryCrypt::DeriveKey(header)), vector.digest) << vector.message;
  }
}

TEST(ContainerHeader, MaskSelectsCandidatesLowBitFirstAndSkipsTheOthers) {
  const Header scattered = HeaderSelecting("abc", {5, 70, 127});
  EXPECT_EQ(KryCrypt::KeyMaterial(scattered), "abc");
  EXPECT_EQ(Hex(KryCrypt::DeriveKey(scattered)), "900150983cd24fb0d6963f7d28e17f72");

  // Mask byte 0 = 0x81 takes candidates 0 and 7 (header bytes 16 and 23) first.
  Header header{};
  // Each candidate holds its own number, so the material reads as the list of candidates taken.
  for (int i = 0; i < KryCrypt::kCandidateCount; ++i) header[KryCrypt::kMaskSize + i] = i;
  header[0] = 0x81;
  // Bit 1 of byte 1 is candidate 8 + 1 = 9, and the top bit of byte 15 is candidate 127, the last
  // one (0x7f).
  header[1] = 0x02;
  header[15] = 0x80;
  EXPECT_EQ(KryCrypt::KeyMaterial(header), QByteArray::fromHex("0007097f"));
}

TEST(ContainerHeader, EmptyAndFullMasks) {
  Header header{};
  for (int i = 0; i < KryCrypt::kCandidateCount; ++i) header[KryCrypt::kMaskSize + i] = 255 - i;
  EXPECT_TRUE(KryCrypt::KeyMaterial(header).isEmpty());
  // Selecting nothing is not an error: the key is then the digest of zero bytes, as in the first
  // row of the suite.
  EXPECT_EQ(Hex(KryCrypt::DeriveKey(header)), "d41d8cd98f00b204e9800998ecf8427e");

  for (int j = 0; j < KryCrypt::kMaskSize; ++j) header[j] = 0xFF;
  const QByteArray material = KryCrypt::KeyMaterial(header);
  ASSERT_EQ(material.size(), KryCrypt::kCandidateCount);
  // Candidate i holds 255 - i, so the full material runs from 255 down to 255 - 127 = 128.
  EXPECT_EQ(static_cast<std::uint8_t>(material.front()), 255);
  EXPECT_EQ(static_cast<std::uint8_t>(material.back()), 128);
}

TEST(ContainerHeader, RandomHeadersDiffer) {
  EXPECT_NE(KryCrypt::RandomHeader(), KryCrypt::RandomHeader());
}

}  // namespace
