// Replies read back: the fields each command's reply carries, and replies too
// short for what they announce.

#include "clock_command.h"
#include "firmware_commands.h"
#include "link_commands.h"
#include "module_commands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace reefdesk::commands;
using Bytes = std::vector<std::uint8_t>;

TEST(ReplyParsing, DeviceInfoTakesTheFirstSixBytes) {
  // Bytes 1 and 2 form a low-byte-first word: 01 01 is 257.
  Bytes reply = {3, 0x01, 0x01, 7, 2, 5};
  EXPECT_EQ(parseDeviceInfo(reply), (DeviceInfo{3, 257, 7, 2, 5}));
  // The 0xFF filler stands for a longer reply; bytes after the sixth must not change the result,
  // while five bytes are refused.
  reply.resize(20, 0xFF);
  EXPECT_EQ(parseDeviceInfo(reply), (DeviceInfo{3, 257, 7, 2, 5}));
  EXPECT_FALSE(parseDeviceInfo(Bytes{3, 1, 1, 7, 2}));
}

TEST(ReplyParsing, ProgramVersionsArePairsOfMinorAndFlags) {
  // In each pair the second byte carries a flag in its top bit and a number in its low bits: 0x87
  // is 7 with the flag set, 0x46 is 6 without it, so bit 0x40 belongs to neither. The last byte
  // has no partner and is dropped.
  const auto records = parseProgramVersions(Bytes{0x10, 0x87, 0x05, 0x46, 0x99});
  EXPECT_EQ(records, (std::vector<ProgramVersionRecord>{{0x10, 7, true}, {5, 6, false}}));
  EXPECT_TRUE(parseProgramVersions(Bytes{}).empty());
}

// A reply and what its parser should make of it (empty: refused).
template <typename Parsed>
struct ReplyCase {
  const char* name;
  Bytes reply;
  std::optional<Parsed> expected;
};

TEST(ReplyParsing, DataDescriptors) {
  // The first byte holds the kind in bits 4 and 5 (0x00 single, 0x10 vector, 0x20 matrix) and two
  // flags in 0x0C; the second is the element size. A vector then gives its count as a
  // low-byte-first word, 2C 01 being 300; a matrix gives one byte of rows and a word of columns.
  // Size 0 means not defined, and then the missing count is no error, whereas {0x10, 2, 0x2C} is
  // refused.
  const std::vector<ReplyCase<DataDescriptor>> cases = {
      {"vector of 300 two-byte elements",
       {0x10, 2, 0x2C, 0x01},
       DataDescriptor{DataKind::Vector, false, false, 2, 300, 1}},
      {"signed structured matrix of 4 rows and 10 columns",
       {0x2C, 5, 4, 10, 0},
       DataDescriptor{DataKind::Matrix, true, true, 5, 10, 4}},
      {"single value", {0x00, 4}, DataDescriptor{DataKind::Single, false, false, 4, 1, 1}},
      {"not defined on the unit",
       {0x10, 0},
       DataDescriptor{DataKind::Vector, false, false, 0, 1, 1}},
      {"kind 3 is left to the caller to refuse",
       {0x30, 1, 0, 0},
       DataDescriptor{DataKind::Refused, false, false, 1, 1, 1}},
      {"vector without its count", {0x10, 2, 0x2C}, std::nullopt},
      {"matrix without its columns", {0x20, 1, 4}, std::nullopt},
      {"no element size", {0x00}, std::nullopt},
  };
  for (const ReplyCase<DataDescriptor>& c : cases)
    EXPECT_EQ(parseDataDescriptor(c.reply), c.expected) << c.name;
  EXPECT_FALSE(parseDataDescriptor(Bytes{0x10, 0})->Defined());
}

TEST(ReplyParsing, BufferLengthIsALittleEndianWord) {
  // The low byte comes first, so 00 01 is 256. Extra bytes are ignored, but a single byte is not
  // enough.
  EXPECT_EQ(parseBufferLength(Bytes{0x00, 0x01}), 256);
  EXPECT_EQ(parseBufferLength(Bytes{0xFF, 0x00, 0x99}), 255);
  EXPECT_FALSE(parseBufferLength(Bytes{5}));
}

TEST(ReplyParsing, DeviceListTakesWholeTriples) {
  // The first byte is the total, followed by triples of an address and a low-byte-first word. The
  // 7 at the end starts a triple that never completes, so it is left out without refusing the
  // list.
  const auto list = parseDeviceList(Bytes{2, 5, 0x34, 0x12, 9, 0x01, 0x00, 7});
  ASSERT_TRUE(list);
  EXPECT_EQ(list->TotalCount, 2);
  EXPECT_EQ(list->Entries, (std::vector<DeviceListEntry>{{5, 0x1234}, {9, 1}}));
  // A total of 0xFF comes back as -1, and a reply without entries is still valid.
  EXPECT_EQ(parseDeviceList(Bytes{0xFF})->TotalCount, -1);
  EXPECT_FALSE(parseDeviceList(Bytes{}));
}

TEST(ReplyParsing, StoreChangesAsksForARejoinWithBitOne) {
  EXPECT_TRUE(storeChangesNeedsRejoin(Bytes{0x02}));
  EXPECT_TRUE(storeChangesNeedsRejoin(Bytes{0xFF}));
  EXPECT_FALSE(storeChangesNeedsRejoin(Bytes{0x01}));
  // 0xAC is 1010 1100 in binary, with bit 1 clear, so a reply that merely repeats the request's
  // data byte asks for nothing. An empty reply counts as no as well.
  EXPECT_FALSE(storeChangesNeedsRejoin(Bytes{0xAC}));
  EXPECT_FALSE(storeChangesNeedsRejoin(Bytes{}));
}

TEST(ReplyParsing, BootLoaderInfo) {
  // The second and third bytes make a word, low byte first: 0x0103 is 259. Six bytes are the
  // minimum.
  EXPECT_EQ(parseBootLoaderInfo(Bytes{1, 0x03, 0x01, 9, 0x40, 8}),
            (BootLoaderInfo{1, 259, 9, 0x40, 8}));
  EXPECT_FALSE(parseBootLoaderInfo(Bytes{1, 3, 1, 9, 0x40}));
}

TEST(ReplyParsing, ClockFieldsFollowTheirFlags) {
  // The flag byte says which fields follow: bit 0 three bytes of time, bit 1 one of weekday, bit 2
  // two of day. Absent fields take no space, so with 0x05 the day comes right after the time. Bit
  // 3 reports a lost clock, and then the other flags are not followed, which is why 0x0F is
  // complete by itself. 0x07 needs seven bytes; with six the whole reply is refused and no partial
  // reading is returned.
  const std::vector<ReplyCase<ClockReading>> cases = {
      {"all fields",
       {0x07, 0xF0, 0xB0, 0x00, 2, 0x3E, 0x22},
       ClockReading{0x07, false, 45296, 2, 8766}},
      {"time and day without weekday",
       {0x05, 0x7F, 0x51, 0x01, 0x00, 0x00},
       ClockReading{0x05, false, 86399, std::nullopt, 0}},
      {"weekday only", {0x02, 6}, ClockReading{0x02, false, std::nullopt, 6, std::nullopt}},
      {"clock lost: fields not read", {0x0F}, ClockReading{0x0F, true, {}, {}, {}}},
      {"no fields", {0x00}, ClockReading{0x00, false, {}, {}, {}}},
      {"day cut short", {0x07, 1, 2, 3, 4, 5}, std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const ReplyCase<ClockReading>& c : cases)
    EXPECT_EQ(parseClock(c.reply), c.expected) << c.name;
}

TEST(ReplyParsing, CalibrationResultAndValue) {
  // 10 27 is 0x2710, or 10000, low byte first. The result byte alone is a valid reply; a value is
  // reported only when both its bytes are there, so a lone one is ignored.
  EXPECT_EQ(parseCalibration(Bytes{3, 0x10, 0x27, 0}), (CalibrationReply{3, 10000}));
  EXPECT_EQ(parseCalibration(Bytes{0}), (CalibrationReply{0, std::nullopt}));
  EXPECT_EQ(parseCalibration(Bytes{0, 1}), (CalibrationReply{0, std::nullopt}));
  EXPECT_FALSE(parseCalibration(Bytes{}));
}

TEST(ReplyParsing, FlashCrcIsMostSignificantByteFirst) {
  // The order is the reverse of the other words parsed here, matching the flash CRC request. All
  // four bytes are required.
  EXPECT_EQ(parseFlashCrc(Bytes{0xDE, 0xAD, 0xBE, 0xEF}), 0xDEADBEEFu);
  EXPECT_FALSE(parseFlashCrc(Bytes{0xDE, 0xAD, 0xBE}));
}

}  // namespace
