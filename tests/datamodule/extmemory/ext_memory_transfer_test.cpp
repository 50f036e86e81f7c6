// Transfers through the external memory: addresses, packets, page loads and
// commits as the module receives them, and the bytes that reach its flash.
#include <gmock/gmock.h>

#include "ext_memory_rig.h"

namespace reefdesk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Log = std::vector<std::string>;

// A page holds 264 bytes and page 0 is reserved, so linear address 0 lies on page 1 of chip 0.
// Chip 0 then offers 2047 pages, and address 264 * 2047 = 540408 is the first byte of chip 1. The
// last address is 4095 * 264 - 1 = 1081079.
TEST_F(ExtMemoryTest, LinearAddressesSkipTheReservedPageAndCrossChips) {
  EXPECT_EQ(Memory.GetMaxAddress(), 1081079);
  Memory.SetActive(true);
  const struct {
    int address;
    const char* load;
  } cases[] = {
      {0, "load 0/1"},
      {kPageSize * 2047 - 1, "load 0/2047"},
      {kPageSize * 2047, "load 1/0"},
      {1081079, "load 1/2047"},
  };
  for (const auto& c : cases) {
    Memory.Seek(c.address);
    // The position has to be checked before the read, because reading a byte fetches a packet and
    // moves the position past it.
    EXPECT_EQ(Memory.GetPosition(), c.address);
    unsigned char byte = 0;
    EXPECT_TRUE(Memory.ReadByte(byte)) << c.address;
    // ReadByte sends a page load and then a packet read. The front request alone tells which chip
    // and page the address was mapped to.
    EXPECT_EQ(TakeRequests().front(), c.load) << c.address;
  }
}

TEST_F(ExtMemoryTest, SeekPastTheEndRecordsOutOfRangeAndKeepsThePosition) {
  Memory.SetActive(true);
  Memory.Seek(1000);
  // One past the last address, so the smallest value that must be refused.
  Memory.Seek(1081080);
  EXPECT_EQ(Memory.GetLastError(), emeOutOfRange);
  EXPECT_EQ(Memory.GetPosition(), 1000);
  // The error is still set from the seek before, so this step can show nothing but the unchanged
  // position.
  Memory.Seek(-1);
  EXPECT_EQ(Memory.GetPosition(), 1000);
}

// A packet carries at most 132 bytes, half a page, so 300 bytes become 132 + 132 + 36. The first
// two packets fill page 1, which commits it. Page 2 is loaded at once, but its 36 bytes stay in
// the buffer until closing sends and commits them.
TEST_F(ExtMemoryTest, WritingFillsPacketsCommitsFullPagesAndKeepsTheRestUntilClosed) {
  const auto bytes = Pattern(300);
  Memory.SetActive(true);
  Memory.Seek(0);
  ASSERT_TRUE(Memory.Write(bytes.data(), 300));
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/1", "write 0@0+132", "write 0@132+132",
                                          "commit 0/1", "load 0/2"));
  EXPECT_EQ(Memory.GetPosition(), 300) << "the 36 pending bytes count";
  Memory.SetActive(false);
  EXPECT_THAT(TakeRequests(), ElementsAre("write 0@0+36", "commit 0/2"));
  EXPECT_EQ(FlashAt(0, 300), bytes);
  EXPECT_EQ(Memory.GetLastError(), emeNone);
}

// Offset 260 leaves 4 bytes on page 1, so the 300 bytes split into 4 + 264 + 32 over pages 1 to 3.
// A packet is cut at the page end and does not run across it.
TEST_F(ExtMemoryTest, ThreeHundredBytesAtOffset260SpanFourPagesAndReadBack) {
  const auto bytes = Pattern(300, 3);
  Memory.SetActive(true);
  Memory.Seek(260);
  ASSERT_TRUE(Memory.Write(bytes.data(), 300));
  Memory.SetActive(false);
  EXPECT_THAT(TakeRequests(),
              ElementsAre("load 0/1", "write 0@260+4", "commit 0/1",  // to the page end
                          "load 0/2", "write 0@0+132", "write 0@132+132", "commit 0/2", "load 0/3",
                          "write 0@0+32", "commit 0/3"));  // the rest at closing
  EXPECT_EQ(FlashAt(260, 300), bytes);
  EXPECT_EQ(FlashAt(259, 1)[0], 0xFF) << "the byte before is untouched";
  EXPECT_EQ(FlashAt(560, 1)[0], 0xFF) << "the byte after is untouched";

  std::vector<std::uint8_t> back(300);
  Memory.SetActive(true);
  Memory.Seek(260);
  // Reads are cut at the page end too, but otherwise ask for a full packet: the last one fetches
  // 132 bytes although 32 are wanted. Closing adds no commit, since nothing was written.
  ASSERT_TRUE(Memory.Read(back.data(), 300));
  Memory.SetActive(false);
  EXPECT_EQ(back, bytes);
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/1", "read 0@260+4", "load 0/2", "read 0@0+132",
                                          "read 0@132+132", "load 0/3", "read 0@0+132"));
  EXPECT_EQ(Memory.GetLastError(), emeNone);
}

TEST_F(ExtMemoryTest, BytesReadAheadAreNeverWrittenBackNorCommitted) {
  Memory.SetActive(true);
  Memory.Seek(10);
  unsigned char byte = 0;
  ASSERT_TRUE(Memory.ReadByte(byte));
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/1", "read 0@10+132"));
  EXPECT_EQ(Memory.GetPosition(), 142) << "the address after the bytes read ahead";

  // Address 500 is on page 2, yet Seek sends no load by itself. A page is loaded when a transfer
  // first needs it, so the log stays empty.
  Memory.Seek(500);  // leaving the page after a partial read
  Memory.SetActive(false);
  EXPECT_THAT(TakeRequests(), IsEmpty());

  // A whole page read to its end moves on without a commit either.
  std::vector<std::uint8_t> page(kPageSize);
  Memory.SetActive(true);
  Memory.Seek(0);
  // Unlike a write, a read that ends exactly at the page end does not go on to load the next page.
  ASSERT_TRUE(Memory.Read(page.data(), kPageSize));
  Memory.SetActive(false);
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/1", "read 0@0+132", "read 0@132+132"));
}

// The single byte read at 0 fetches 132 bytes, which leaves the position at 132. The write
// therefore lands there and not at 1. It is the same page, so no second load appears before the
// packet.
TEST_F(ExtMemoryTest, WritingAfterAReadGoesOnAfterTheBytesReadAhead) {
  Memory.SetActive(true);
  Memory.Seek(0);
  unsigned char byte = 0;
  ASSERT_TRUE(Memory.ReadByte(byte));
  const unsigned char mark = 0x5A;
  ASSERT_TRUE(Memory.WriteByte(mark));
  Memory.SetActive(false);
  EXPECT_THAT(TakeRequests(),
              ElementsAre("load 0/1", "read 0@0+132", "write 0@132+1", "commit 0/1"));
  EXPECT_EQ(FlashAt(132, 1)[0], mark);
}

// The ten written bytes are still buffered when the read starts. They must go out first, as the
// read continues at offset 10 of the same page. The page stays uncommitted until closing, because
// switching to reading does not leave it.
TEST_F(ExtMemoryTest, ReadingAfterAWriteSendsThePendingBytesFirst) {
  const auto bytes = Pattern(10, 1);
  Memory.SetActive(true);
  Memory.Seek(0);
  ASSERT_TRUE(Memory.Write(bytes.data(), 10));
  unsigned char next = 0;
  ASSERT_TRUE(Memory.ReadByte(next));
  // 0xFF is what this flash holds where nothing was written.
  EXPECT_EQ(next, 0xFF) << "the byte after the written ones";
  Memory.SetActive(false);
  EXPECT_THAT(TakeRequests(),
              ElementsAre("load 0/1", "write 0@0+10", "read 0@10+132", "commit 0/1"));
  EXPECT_EQ(FlashAt(0, 10), bytes);
}

TEST_F(ExtMemoryTest, WritingPastTheEndWrapsToTheFirstUsablePageWithOutOfRange) {
  const auto bytes = Pattern(20);
  Memory.SetActive(true);
  // Ten bytes are left from here to the end. They start at offset 254 of the last page, and 254 +
  // 10 = 264 fills it, so that page is committed.
  Memory.Seek(Memory.GetMaxAddress() - 9);
  EXPECT_FALSE(Memory.Write(bytes.data(), 20));
  EXPECT_EQ(Memory.GetLastError(), emeOutOfRange);
  EXPECT_EQ(Memory.GetPosition(), 0) << "back at the first usable page";
  Memory.SetActive(false);
  // The ten bytes up to the end are written and committed; nothing more goes out.
  EXPECT_THAT(TakeRequests(), ElementsAre("load 1/2047", "write 1@254+10", "commit 1/2047"));
  EXPECT_EQ(FlashAt(Memory.GetMaxAddress() - 9, 10),
            std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 10));
  // The other ten bytes are dropped and do not overwrite the start, although the position has
  // wrapped to it.
  EXPECT_EQ(FlashAt(0, 10), std::vector<std::uint8_t>(10, 0xFF));
}

// Success and the error are separate here: the last byte arrives and returns true, while the wrap
// after it records emeOutOfRange. The next ReadByte fails and sends no request.
TEST_F(ExtMemoryTest, ReadingTheLastByteWrapsWithOutOfRange) {
  Memory.SetActive(true);
  Memory.Seek(Memory.GetMaxAddress());
  unsigned char byte = 0;
  EXPECT_TRUE(Memory.ReadByte(byte)) << "the byte itself was read";
  EXPECT_EQ(Memory.GetLastError(), emeOutOfRange);
  EXPECT_FALSE(Memory.ReadByte(byte));
  EXPECT_THAT(TakeRequests(), ElementsAre("load 1/2047", "read 1@263+1"));
}

TEST_F(ExtMemoryTest, ReservedPagesMoveTheLinearAddressSpace) {
  Memory.SetReservedPages(33);
  EXPECT_EQ(Memory.GetReservedPages(), 33);
  // With 33 reserved pages 4063 stay usable, so the last address is 4063 * 264 - 1 = 1072631.
  EXPECT_EQ(Memory.GetMaxAddress(), (4096 - 33) * kPageSize - 1);
  Memory.SetActive(true);
  Memory.SetReservedPages(2);
  EXPECT_EQ(Memory.GetReservedPages(), 33) << "not while open";
  Memory.SetActive(false);
  // Reserving all 4096 pages would leave no address to seek to, so the setting is refused and 33
  // stays.
  Memory.SetReservedPages(4096);
  EXPECT_EQ(Memory.GetReservedPages(), 33) << "at least one page stays usable";
  Memory.SetActive(true);
  Memory.Seek(0);
  ASSERT_TRUE(Memory.WriteByte(1));
  Memory.SetActive(false);
  // Linear address 0 now begins at page 33, the first one after the reserved pages.
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/33", "write 0@0+1", "commit 0/33"));
}

// The count is the number of data bytes in a packet. Loads and commits carry none and report 0.
// The bool the event receives by reference is left as it came.
TEST_F(ExtMemoryTest, EveryRequestIsReportedToTheAccessEvent) {
  std::vector<std::pair<TMemoryAccessType, int>> events;
  Memory.OnMemoryAccess = [&](TMemoryAccessType type, int count, bool&) {
    events.emplace_back(type, count);
  };
  Memory.SetActive(true);
  ASSERT_TRUE(Memory.WriteByte(7));
  Memory.SetActive(false);
  using enum TMemoryAccessType;
  EXPECT_THAT(events, ElementsAre(std::pair{LoadPage, 0}, std::pair{WritePacket, 1},
                                  std::pair{CommitPage, 0}));
}

}  // namespace
}  // namespace reefdesk::test
