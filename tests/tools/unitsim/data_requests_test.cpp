// Reads and writes of data items and memory, resolved from the item table.
#include <gtest/gtest.h>

#include "data_requests.h"
#include "frame_codec.h"
#include "test_units.h"

namespace unitsim {
namespace {

using testing::makeTestUnit;

// The first byte of the body is the request type; the rest goes on without it. Address, L and
// checksum belong to the frame and do not appear here.
Reply ask(Unit& unit, const Bytes& body) {
  return answerDataRequest(unit, body.at(0), std::span(body).subspan(1));
}

Bytes slice(const Unit& unit, std::uint16_t code, std::size_t from, std::size_t count) {
  const Bytes& value = unit.items.at(code).value;
  return Bytes(value.begin() + static_cast<std::ptrdiff_t>(from),
               value.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// from and count are in bytes of the item's value, not in elements.
struct ReadCase {
  const char* what;
  Bytes body;
  std::uint16_t code;
  std::size_t from;
  std::size_t count;
};

TEST(DataRequests, ReadsEveryFormFromTheItemTable) {
  // Offsets follow from element size and row width. Element 260 is sent as 0x04, 0x01 and lies at
  // 260 * 2 = 520. The run from 0x0128 = 296 starts at 592 and has 8 bytes left, as the vector
  // holds 300 elements of two bytes. Record (3, 9) of the ten-column matrix is number 39, at byte
  // 195.
  const ReadCase cases[] = {
      {"single value", {16, 0}, 0, 0, 2},
      {"single value with selector", {16, 0, 255}, 0, 0, 2},
      {"wide code 300 (low byte 0x2C, high byte 1)", {16, 0x2C, 0x01}, 300, 0, 1},
      {"vector element 5", {16, 1, 5, 0}, 1, 10, 2},
      {"vector element 260 with selector", {16, 1, 255, 0x04, 0x01}, 1, 520, 2},
      {"vector run of 4 from 5", {18, 1, 5, 0, 4}, 1, 10, 8},
      {"vector run to the end (count 0)", {18, 1, 0x28, 0x01, 0}, 1, 592, 8},
      {"matrix record (3, 9) with selector", {16, 2, 255, 3, 9}, 2, (3 * 10 + 9) * 5, 5},
      {"matrix element (1, 2)", {16, 3, 1, 2}, 3, (1 * 3 + 2) * 2, 2},
      {"matrix row 1", {18, 3, 1}, 3, 6, 6},
  };
  for (const ReadCase& c : cases) {
    // A fresh unit for each case, so that neither values nor journal entries carry over from the
    // one before.
    Unit unit = makeTestUnit();
    const Reply reply = ask(unit, c.body);
    EXPECT_EQ(reply.code, kDone) << c.what;
    EXPECT_EQ(reply.data, slice(unit, c.code, c.from, c.count)) << c.what;
    EXPECT_TRUE(unit.journal.itemWrites().empty()) << c.what;
  }
}

struct WriteCase {
  const char* what;
  Bytes body;
  std::uint16_t code;
  std::size_t from;
  Bytes data;
};

TEST(DataRequests, WritesEveryForm) {
  const WriteCase cases[] = {
      {"single value", {24, 0, 0xAA, 0xBB}, 0, 0, {0xAA, 0xBB}},
      {"single value with selector", {24, 0, 255, 0xAA, 0xBB}, 0, 0, {0xAA, 0xBB}},
      {"wide code", {24, 0x2C, 0x01, 0x99}, 300, 0, {0x99}},
      {"vector element 7", {24, 1, 7, 0, 1, 2}, 1, 14, {1, 2}},
      {"vector run of 2 from 3", {26, 1, 3, 0, 2, 1, 2, 3, 4}, 1, 6, {1, 2, 3, 4}},
      {"matrix record with selector", {24, 2, 255, 1, 2, 1, 2, 3, 4, 5}, 2, 60, {1, 2, 3, 4, 5}},
      {"matrix row 0", {26, 3, 0, 9, 8, 7, 6, 5, 4}, 3, 0, {9, 8, 7, 6, 5, 4}},
  };
  for (const WriteCase& c : cases) {
    Unit unit = makeTestUnit();
    const Reply reply = ask(unit, c.body);
    EXPECT_EQ(reply.code, kDone) << c.what;
    EXPECT_TRUE(reply.data.empty()) << c.what;
    EXPECT_EQ(slice(unit, c.code, c.from, c.data.size()), c.data) << c.what;
    // The journal has the write once, at its first element.
    const std::size_t element = c.from / unit.items.at(c.code).elementSize;
    // The journal counts elements through the whole item, also for a matrix: record (1, 2) starts
    // at byte 60, and 60 / 5 gives element 12. A run is one entry with all its data.
    EXPECT_EQ(unit.journal.itemWrites(), (std::deque{ItemWrite{c.code, element, c.data}}))
        << c.what;
  }
}

// Count 0 means up to the last element: from 298 of 300 that is two elements, so exactly four data
// bytes fit.
TEST(DataRequests, WholeVectorWriteWithCountZeroFillsToTheEnd) {
  Unit unit = makeTestUnit();
  Bytes body{26, 1, 0x2A, 0x01, 0};  // from element 298
  body.insert(body.end(), {1, 2, 3, 4});
  EXPECT_EQ(ask(unit, body).code, kDone);
  EXPECT_EQ(slice(unit, 1, 596, 4), (Bytes{1, 2, 3, 4}));
}

TEST(DataRequests, RefusesWhatDoesNotFit) {
  // The numbers sit just outside the limits: index 0x012C is 300 where 299 is the last, and a run
  // of 3 from 298 would need element 300. Count 0 from element 0 asks for all 600 bytes, more than
  // the 252 a reply can carry.
  const std::pair<const char*, Bytes> negatives[] = {
      {"selector other than 255", {16, 0, 7}},
      {"vector index beyond the end", {16, 1, 0x2C, 0x01}},
      {"matrix row beyond the end", {18, 3, 2}},
      {"matrix column beyond the end", {16, 3, 0, 3}},
      {"run longer than a reply", {18, 1, 0, 0, 0}},
      {"run past the end", {18, 1, 0x2A, 0x01, 3}},
      {"write of a wrong length", {24, 0, 1}},
      {"run write whose data does not match its count", {26, 1, 0, 0, 2, 1, 2}},
      {"vector read without index", {16, 1}},
  };
  for (const auto& [what, body] : negatives) {
    Unit unit = makeTestUnit();
    const Bytes before = unit.items.at(1).value;
    // kNegative answers a request whose item exists but whose selector, index, count or length
    // does not fit. An unknown item or an unsupported type gets kRejected, as below.
    EXPECT_EQ(ask(unit, body).code, kNegative) << what;
    EXPECT_EQ(unit.items.at(1).value, before) << what;
    EXPECT_TRUE(unit.journal.itemWrites().empty()) << what;
  }
  Unit unit = makeTestUnit();
  EXPECT_EQ(ask(unit, {16, 77}).code, kRejected) << "unknown item";
  EXPECT_EQ(ask(unit, {2, 0}).code, kRejected) << "block read";
}

TEST(DataRequests, JournalKeepsTheWritesInOrderPerItem) {
  Unit unit = makeTestUnit();
  ASSERT_EQ(ask(unit, {24, 1, 7, 0, 1, 2}).code, kDone);
  ASSERT_EQ(ask(unit, {24, 0, 0xAA, 0xBB}).code, kDone);
  ASSERT_EQ(ask(unit, {26, 1, 3, 0, 1, 5, 6}).code, kDone);
  EXPECT_EQ(unit.journal.itemWrites().size(), 3u);
  // Element 7 comes before element 3: the entries stand in order of arrival, not of index, and the
  // write to item 0 in between is left out.
  EXPECT_EQ(unit.journal.writesOf(1),
            (std::deque{ItemWrite{1, 7, {1, 2}}, ItemWrite{1, 3, {5, 6}}}));
  EXPECT_TRUE(unit.journal.writesOf(3).empty());
  // A power cycle does not wipe what the PC sent.
  unit.restart();
  EXPECT_EQ(unit.journal.itemWrites().size(), 3u);
}

TEST(DataRequests, WideCodeNeedsAWideItemThatFits) {
  Unit unit = makeTestUnit();
  // With the flag set, the same three bytes read item 300 (0x2C + 256), as the read cases show.
  unit.identity.wideIndex = false;
  // Without wide codes the second byte is the selector of item 0x2C, unknown.
  EXPECT_EQ(ask(unit, {16, 0x2C, 0x01}).code, kRejected);
}

TEST(DataRequests, MemoryByAddress) {
  Unit unit = makeTestUnit();
  // After the type come the memory type, the byte count and a four-byte address, low byte first; a
  // write appends its data, which must be as long as the count says.
  EXPECT_EQ(ask(unit, {28, 192, 2, 0, 0, 0, 0, 0xAB, 0xBA}).code, kDone);
  EXPECT_EQ(ask(unit, {20, 192, 2, 0, 0, 0, 0}).data, (Bytes{0xAB, 0xBA}));
  EXPECT_EQ(ask(unit, {20, 192, 2, 63, 0, 0, 0}).code, kNegative) << "past the end";
  EXPECT_EQ(ask(unit, {28, 192, 2, 0, 0, 0, 0, 1}).code, kNegative) << "short data";
  EXPECT_EQ(ask(unit, {20, 55, 1, 0, 0, 0, 0}).code, kRejected) << "unknown memory";
  // The flash as memory type 1: 16 bytes at 0x12345.
  unit.flash->bytes[0x12345] = 0x42;
  const Reply reply = ask(unit, {20, 1, 16, 0x45, 0x23, 0x01, 0x00});
  ASSERT_EQ(reply.code, kDone);
  ASSERT_EQ(reply.data.size(), 16u);
  EXPECT_EQ(reply.data[0], 0x42);
  // A reply carries at most 252 data bytes: longer reads are refused, not cut
  // into a frame whose length byte has wrapped.
  EXPECT_EQ(ask(unit, {20, 1, 252, 0, 0, 0, 0}).data.size(), 252u);
  // Length byte, code and checksum add three to the data: 252 gives 255, the largest length one
  // byte can hold, while 253 would give 256 and wrap to 0.
  EXPECT_EQ(ask(unit, {20, 1, 253, 0, 0, 0, 0}).code, kNegative);
  EXPECT_EQ(ask(unit, {20, 1, 255, 0, 0, 0, 0}).code, kNegative);
}

TEST(DataRequests, RowWriteFrameLengthMatchesTheTable) {
  // Type 26, code, row 2, six data bytes: L = 3 + 1 + 1 + 6 = 11.
  const Bytes wire = encodeRequest(7, Bytes{26, 3, 2, 1, 2, 3, 4, 5, 6});
  // L follows the start byte and the address, hence index 2.
  EXPECT_EQ(wire[2], 11);
}

}  // namespace
}  // namespace unitsim
