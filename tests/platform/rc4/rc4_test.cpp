/*
 * Checks the Rc4 cipher against published keystreams and against properties that callers depend
 * on. Keys and expected bytes are written as hex and decoded by FromHex, and Keystream exposes the
 * raw stream of a key. An Rc4 object carries its position in the stream from one apply() to the
 * next, so the tests build a new object wherever the stream must start over.
 */
#include "platform/rc4/rc4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Spaces are dropped before pairing, so "01 02" and "0102" both give the bytes 1 and 2. A digit
// left without a partner is ignored.
std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  std::string digits;
  for (char c : hex) {
    if (c != ' ') digits += c;
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// RC4 XORs its keystream into the data, so applying it to zeros leaves the keystream itself.
std::vector<std::uint8_t> Keystream(std::string_view keyHex, std::size_t length) {
  std::vector<std::uint8_t> stream(length, 0);
  Rc4 rc4(FromHex(keyHex));
  rc4.apply(stream);
  return stream;
}

// The offset counts bytes from the start of the stream. The keystream text must spell exactly 16
// bytes, the size of the window the test cuts out.
struct PublishedVector {
  std::string_view key;
  std::size_t offset;
  std::string_view keystream;
};

// Published keystream vectors (RFC 6229): 16 bytes at an offset into the stream.
constexpr PublishedVector kPublished[] = {
    {"0102030405", 0, "b2 39 63 05 f0 3d c0 27 cc c3 52 4a 0a 11 18 a8"},
    {"0102030405", 16, "69 82 94 4f 18 fc 82 d5 89 c4 03 a4 7a 0d 09 19"},
    {"0102030405", 240, "28 cb 11 32 c9 6c e2 86 42 1d ca ad b8 b6 9e ae"},
    {"0102030405", 256, "1c fc f6 2b 03 ed db 64 1d 77 df cf 7f 8d 8c 93"},
    {"0102030405", 4096, "ff 25 b5 89 95 99 67 07 e5 1f bd f0 8b 34 d8 75"},
    {"0102030405060708", 0, "97 ab 8a 1b f0 af b9 61 32 f2 f6 72 58 da 15 a8"},
    {"0102030405060708090a0b0c0d0e0f10", 0, "9a c7 cc 9a 60 9d 1e f7 b2 93 28 99 cd e4 1b 97"},
    {"0102030405060708090a0b0c0d0e0f10", 16, "52 48 c4 95 90 14 12 6a 6e 8a 84 f1 1d 1a 9e 1c"},
    {"0102030405060708090a0b0c0d0e0f10", 240, "06 59 02 e4 b6 20 f6 cc 36 c8 58 9f 66 43 2f 2b"},
    {"0102030405060708090a0b0c0d0e0f10", 256, "d3 9d 56 6b c6 bc e3 01 07 68 15 15 49 f3 87 3f"},
    {"0102030405060708090a0b0c0d0e0f10", 1520, "b4 01 10 c4 19 0b 56 22 a9 61 16 b0 01 7e d2 97"},
    {"0102030405060708090a0b0c0d0e0f10", 4096, "a3 6a 4c 30 1a e8 ac 13 61 0c cb c1 22 56 ca cc"},
    {"ebb46227c6cc8b37641910833222772a", 0, "72 0c 94 b6 3e df 44 e1 31 d9 50 ca 21 1a 5a 30"},
    {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 0,
     "ea a6 bd 25 88 0b f9 3d 3f 5d 1e 4c a2 61 1d 91"},
    {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 4096,
     "f3 e4 c0 a2 e0 2d 1d 01 f7 f0 a7 46 18 af 2b 48"},
};

TEST(Rc4, MatchesPublishedKeystreams) {
  for (const PublishedVector& vector : kPublished) {
    // The stream can't be entered midway, so everything before the window is generated too: offset
    // 4096 takes 4112 bytes, of which the last 16 are compared.
    const auto stream = Keystream(vector.key, vector.offset + 16);
    const std::vector<std::uint8_t> window(stream.begin() + static_cast<long>(vector.offset),
                                           stream.end());
    EXPECT_EQ(window, FromHex(vector.keystream))
        << "key " << vector.key << " offset " << vector.offset;
  }
}

TEST(Rc4, OneKeystreamRunsAcrossPiecesOfAnySize) {
  const auto key = FromHex("0102030405060708090a0b0c0d0e0f10");
  const auto whole = Keystream("0102030405060708090a0b0c0d0e0f10", 1000);

  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{255}, std::size_t{256}}) {
    std::vector<std::uint8_t> stream(whole.size(), 0);
    // One object serves all pieces of a given size; a new one per piece would restart the
    // keystream each time.
    Rc4 rc4(key);
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      // The last piece is trimmed to what is left: with pieces of 7, 142 full ones cover 994 bytes
      // and the final one has 6.
      rc4.apply(std::span(stream).subspan(at, std::min(piece, stream.size() - at)));
    }
    EXPECT_EQ(stream, whole) << "pieces of " << piece;
  }
}

TEST(Rc4, ApplyingTheSameKeystreamTwiceRestoresTheData) {
  const std::vector<std::uint8_t> plain{'R', 'e', 'e', 'f', 0, 255, 17};
  auto data = plain;
  Rc4(FromHex("ebb46227c6cc8b37641910833222772a")).apply(data);
  // Without this check, an apply() that did nothing would pass the test.
  EXPECT_NE(data, plain);
  // Decrypting needs a fresh object with the same key, since the first one has already moved 7
  // bytes along its stream.
  Rc4(FromHex("ebb46227c6cc8b37641910833222772a")).apply(data);
  EXPECT_EQ(data, plain);
}

TEST(Rc4, RefusesKeysOutsideOneTo256Bytes) {
  // Lengths 0 and 257 lie just outside the accepted range and 256 is its upper end. The
  // constructor itself must throw, as apply() is not called here.
  EXPECT_THROW(Rc4(std::vector<std::uint8_t>{}), std::invalid_argument);
  EXPECT_THROW(Rc4(std::vector<std::uint8_t>(257, 1)), std::invalid_argument);
  EXPECT_NO_THROW(Rc4(std::vector<std::uint8_t>(256, 1)));
}

}  // namespace
