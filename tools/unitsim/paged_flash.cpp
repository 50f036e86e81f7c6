/*
 * Answers commands to a paged flash held in memory. Page contents pass through one page buffer
 * that lasts between requests: loading copies a page into it, packets read or write parts of it,
 * and committing copies it to a page. Written packets therefore reach the flash, and the checksum
 * taken by answerFlashCrc, once they are committed. A request that does not fit is answered with
 * negative() and changes nothing.
 */
#include "paged_flash.h"

#include <algorithm>

namespace unitsim {

namespace {

enum SubRequest : std::uint8_t {
  kLoadPage = 0,
  kCommitPage = 1,
  kReadPacket = 2,
  kWritePacket = 3
};

std::uint32_t big32(const std::uint8_t* bytes) {
  // Widened before shifting, because a byte promoted to int would overflow when its top bit moves
  // up by 24.
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// Offset of a page in the flash, or nothing when chip or page do not exist.
std::optional<std::size_t> pageOffset(const PagedFlash& flash, std::span<const std::uint8_t> d) {
  // Reads d[1] to d[3], so the caller must have checked for at least four bytes.
  const int page = little16(&d[1]);
  const int chip = d[3];
  if (chip >= flash.chips || page >= flash.pagesPerChip) return std::nullopt;
  // Chips lie one after the other: with 4 pages of 256 bytes per chip, page 2 of chip 1 starts at
  // (1 * 4 + 2) * 256 = 1536.
  return static_cast<std::size_t>((chip * flash.pagesPerChip + page) * flash.pageSize);
}

// CRC-32/MPEG-2: polynomial 0x04C11DB7 taken most significant bit first,
// register preset to all ones, no reflection and no final inversion.
std::uint32_t crc32Mpeg2(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const std::uint8_t byte : bytes) {
    crc ^= std::uint32_t{byte} << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000) != 0 ? (crc << 1) ^ 0x04C11DB7 : crc << 1;
  }
  return crc;
}

}  // namespace

PagedFlash erasedFlash(int chips, int pagesPerChip, int pageSize, std::uint8_t memoryType) {
  PagedFlash flash{chips, pagesPerChip, pageSize, memoryType, {}, {}};
  flash.bytes.assign(static_cast<std::size_t>(chips * pagesPerChip * pageSize), 0xFF);
  // Exactly one page long, which the copies in load and commit rely on. A commit before any load
  // or write stores an erased page.
  flash.pageBuffer.assign(static_cast<std::size_t>(pageSize), 0xFF);
  return flash;
}

Reply answerExternalMemory(PagedFlash& flash, std::span<const std::uint8_t> data) {
  // The size test comes first so that data[3] exists. The chip must exist for packets too, though
  // they touch just the buffer.
  if (data.size() < 4 || data[3] >= flash.chips) return negative();
  switch (data[0]) {
    case kLoadPage:
    case kCommitPage: {
      const auto offset = pageOffset(flash, data);
      if (data.size() != 4 || !offset) return negative();
      const auto page = flash.bytes.begin() + static_cast<std::ptrdiff_t>(*offset);
      if (data[0] == kLoadPage) {
        std::copy(page, page + flash.pageSize, flash.pageBuffer.begin());
      } else {
        std::copy(flash.pageBuffer.begin(), flash.pageBuffer.end(), page);
      }
      return done();
    }
    case kReadPacket:
    case kWritePacket: {
      if (data.size() < 5) return negative();
      // In packets these two bytes are an offset into the page buffer, not a page number.
      const std::size_t offset = little16(&data[1]);
      const std::size_t count = data[4];
      // With a 256-byte buffer, 6 bytes at offset 250 just fit and 7 are refused.
      if (offset + count > flash.pageBuffer.size()) return negative();
      // A packet read back must fit in one reply.
      if (data[0] == kReadPacket && count > kMaxReplyData) return negative();
      const auto at = flash.pageBuffer.begin() + static_cast<std::ptrdiff_t>(offset);
      if (data[0] == kReadPacket) {
        if (data.size() != 5) return negative();
        return done(Bytes(at, at + static_cast<std::ptrdiff_t>(count)));
      }
      // The count must match the bytes that follow the five leading ones exactly.
      if (data.size() != 5 + count) return negative();
      std::copy(data.begin() + 5, data.end(), at);
      return done();
    }
    default:
      return negative();
  }
}

Reply answerFlashCrc(const PagedFlash& flash, std::span<const std::uint8_t> data) {
  if (data.size() != 8) return negative();
  const std::uint32_t start = big32(&data[0]);
  const std::uint32_t end = big32(&data[4]);
  // `end` is the last byte included, so 0 to 3 covers four bytes and start == end covers one.
  if (start > end || end >= flash.bytes.size()) return negative();
  const std::uint32_t crc = crc32Mpeg2(std::span(flash.bytes).subspan(start, end - start + 1));
  return done({static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
               static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)});
}

}  // namespace unitsim
