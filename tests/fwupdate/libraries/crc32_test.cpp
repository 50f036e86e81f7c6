// The web file system's CRC against the published CRC-32/MPEG-2 check value.
#include <gtest/gtest.h>

#include <string_view>

#include "crc32.h"

namespace reefdesk {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Crc32, GivesThePublishedCheckValue) {
  EXPECT_EQ(TCrc32().Update(Bytes("123456789")).Value(), 0x0376E6E7u);
}

TEST(Crc32, RunsOnOverPiecesAndStartsAtAllOnes) {
  TCrc32 pieces;
  pieces.Update(Bytes("1234")).Update(Bytes("")).Update(Bytes("56789"));
  EXPECT_EQ(pieces.Value(), 0x0376E6E7u);
  EXPECT_EQ(TCrc32().Update({}).Value(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace reefdesk
