// The blackout operations on a table in memory that records each write.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "blackout_programs.h"

namespace reefdesk::outputs {
namespace {

// Checks how blackout entries are ordered, found, added and removed, and how the seconds counter
// advances. The tests fill a TMemoryTable with TEntry rows, run TBlackoutPrograms on it through
// the TBlackoutTable interface, then compare the rows and often the number of writes. A wait of 0
// marks a free entry whatever its other fields hold, and used entries stand in order of falling
// wait. The output byte holds the unit in its high four bits and the output in its low four, so
// 0x14 is unit 1, output 4.
struct TEntry {
  int Duration = 0;
  int Wait = 0;
  int Output = 0;
  bool operator==(const TEntry&) const = default;
};

class TMemoryTable final : public TBlackoutTable {
 public:
  explicit TMemoryTable(std::vector<TEntry> entries) : Entries(std::move(entries)) {}
  int Count() override { return static_cast<int>(Entries.size()); }
  int Get(int index, TBlackoutField field) override { return Field(index, field); }
  // Counts each field written, even when the value stays the same, so a count of 0 proves that an
  // operation never called Set.
  void Set(int index, TBlackoutField field, int value) override {
    Field(index, field) = value;
    ++Writes;
  }

  std::vector<int> Waits() const {
    std::vector<int> waits;
    for (const TEntry& entry : Entries) waits.push_back(entry.Wait);
    return waits;
  }

  std::vector<TEntry> Entries;
  int Writes = 0;

 private:
  // The checked access throws for a row outside the table, and a negative index turns into a huge
  // unsigned one and throws too. An operation that misses its bounds check therefore fails its
  // test instead of touching stray memory.
  int& Field(int index, TBlackoutField field) {
    TEntry& entry = Entries.at(static_cast<std::size_t>(index));
    switch (field) {
      case TBlackoutField::Duration:
        return entry.Duration;
      case TBlackoutField::WaitAfter:
        return entry.Wait;
      case TBlackoutField::Output:
        break;
    }
    return entry.Output;
  }
};

TEST(BlackoutPrograms, ReorderMovesAnEntryToItsPlaceByWait) {
  struct TCase {
    std::vector<int> Waits;
    int Index;
    std::vector<int> Expected;
  };
  const TCase cases[] = {
      {{600, 300, 900}, 2, {900, 600, 300}},        // a new longest wait rises to the top
      {{100, 600, 300, 0}, 0, {600, 300, 100, 0}},  // a shortened wait sinks
      {{600, 0, 300, 0}, 1, {600, 300, 0, 0}},      // a freed entry sinks to the end
      {{600, 300, 300}, 2, {600, 300, 300}},        // equal waits keep their order
  };
  for (const TCase& c : cases) {
    std::vector<TEntry> entries;
    // Duration and output both carry the row's starting index, so a row moved only in part shows
    // two different numbers. In the first case {2, 900, 2} must arrive at row 0 in one piece.
    for (int i = 0; i < static_cast<int>(c.Waits.size()); ++i)
      entries.push_back({i, c.Waits[i], i});
    TMemoryTable table(entries);
    TBlackoutPrograms(table).Reorder(c.Index);
    EXPECT_EQ(table.Waits(), c.Expected) << "entry " << c.Index;
    for (const TEntry& entry : table.Entries) {
      EXPECT_EQ(entry.Duration, entry.Output) << "entries move whole";
    }
  }
}

TEST(BlackoutPrograms, EqualWaitsStayInPlaceWithoutWrites) {
  // The middle row has an equal wait on both sides, so a comparison that also moved on equality
  // would show up as writes in either direction.
  TMemoryTable table({{1, 300, 1}, {2, 300, 2}, {3, 300, 3}});
  TBlackoutPrograms(table).Reorder(1);
  EXPECT_EQ(table.Entries[1], (TEntry{2, 300, 2}));
  EXPECT_EQ(table.Writes, 0);
}

TEST(BlackoutPrograms, DeleteClosesTheGapBehindTheEntry) {
  TMemoryTable table({{60, 600, 0x01}, {60, 300, 0x02}, {0, 0, 0}});
  TBlackoutPrograms(table).Delete(0);
  EXPECT_EQ(table.Entries[0], (TEntry{60, 300, 0x02}));
  EXPECT_EQ(table.Waits(), (std::vector<int>{300, 0, 0}));

  // No free row stands at the end here, so Delete has to free the last row itself after moving {3,
  // 300, 0x12} up.
  TMemoryTable full({{1, 900, 0x10}, {2, 600, 0x11}, {3, 300, 0x12}});
  TBlackoutPrograms(full).Delete(1);
  EXPECT_EQ(full.Entries[0], (TEntry{1, 900, 0x10}));
  EXPECT_EQ(full.Entries[1], (TEntry{3, 300, 0x12}));
  EXPECT_EQ(full.Waits(), (std::vector<int>{900, 300, 0}));
}

TEST(BlackoutPrograms, DeletingTheOnlyActiveEntryOnlyClearsItsWait) {
  TMemoryTable table({{60, 600, 0x01}, {0, 0, 0x05}});
  // With no active entry behind it nothing moves up. The single write sets the wait to 0, and the
  // old duration and output stay in the freed row.
  TBlackoutPrograms(table).Delete(0);
  EXPECT_EQ(table.Entries[0], (TEntry{60, 0, 0x01}));
  EXPECT_EQ(table.Entries[1], (TEntry{0, 0, 0x05}));
  EXPECT_EQ(table.Writes, 1);
}

TEST(BlackoutPrograms, FindNamesUnitAndOutputOfAnActiveEntry) {
  TMemoryTable table({{0, 0, 0x13}, {10, 500, 0x12}, {10, 400, 0x13}, {10, 300, 0x31}});
  TBlackoutPrograms programs(table);
  EXPECT_EQ(programs.Find(1, 3), 2) << "the free entry with the same output is passed over";
  // 0x31 against 0x13 shows that unit and output are not exchanged when the byte is formed.
  EXPECT_EQ(programs.Find(3, 1), 3);
  EXPECT_EQ(programs.Find(1, 4), -1);
  // Without a range check, unit 0 with output 0x13 would form the byte 0x13 and wrongly match row
  // 2.
  EXPECT_EQ(programs.Find(0, 0x13), -1) << "an output beyond 15 is no output of a byte";
  EXPECT_EQ(programs.Find(-1, 3), -1);
}

TEST(BlackoutPrograms, IndicesOutsideTheTableOrFreeEntriesChangeNothing) {
  const std::vector<TEntry> entries{{60, 600, 0x01}, {60, 300, 0x02}, {0, 0, 0}};
  TMemoryTable table(entries);
  TBlackoutPrograms programs(table);
  // -1 and 3 lie just outside the three rows on either side.
  programs.Reorder(-1);
  programs.Reorder(3);
  programs.Swap(0, 3);
  programs.Swap(-1, 1);
  programs.Delete(3);
  programs.Delete(-1);
  programs.Delete(2);  // free
  EXPECT_EQ(table.Entries, entries);
  EXPECT_EQ(table.Writes, 0);

  TMemoryTable empty({});
  TBlackoutPrograms(empty).Reorder(0);
  EXPECT_EQ(TBlackoutPrograms(empty).Find(0, 1), -1);
}

TEST(BlackoutPrograms, SwapExchangesAllThreeFields) {
  TMemoryTable table({{60, 600, 0x01}, {90, 300, 0x02}});
  // Swap pays no heed to the order: afterwards wait 300 stands above 600, so a caller that needs
  // sorted rows must see to that itself.
  TBlackoutPrograms(table).Swap(0, 1);
  EXPECT_EQ(table.Entries[0], (TEntry{90, 300, 0x02}));
  EXPECT_EQ(table.Entries[1], (TEntry{60, 600, 0x01}));
}

TEST(BlackoutPrograms, AddDefaultTakesTheFirstFreeEntryAndKeepsTheOrder) {
  TMemoryTable table({{60, 3000, 0x01}, {60, 600, 0x02}, {0, 0, 0x07}, {0, 0, 0}});
  TBlackoutPrograms programs(table);
  EXPECT_EQ(programs.FirstFree(), 2);
  // The new entry goes into free row 2 and then rises past 600 to row 1. The 0x07 left in the free
  // row does not matter.
  ASSERT_TRUE(programs.AddDefault(1, 4));
  EXPECT_EQ(table.Entries[1], (TEntry{3600, 1800, 0x14})) << "1800 stands above 600";
  EXPECT_EQ(table.Waits(), (std::vector<int>{3000, 1800, 600, 0}));

  // The output has its programme now: a second "On" writes nothing.
  const int writes = table.Writes;
  // True means that the output has a programme, not that one was added.
  EXPECT_TRUE(programs.AddDefault(1, 4));
  EXPECT_EQ(table.Writes, writes);

  // A full table refuses and stays as it was.
  TMemoryTable full({{60, 600, 0x01}, {60, 300, 0x02}});
  EXPECT_EQ(TBlackoutPrograms(full).FirstFree(), -1);
  EXPECT_FALSE(TBlackoutPrograms(full).AddDefault(0, 5));
  EXPECT_EQ(full.Writes, 0);
}

TEST(BlackoutPrograms, DeleteAllFreesEveryEntryOfTheOutput) {
  // Two programmes of unit 1 output 2 (0x12), one of another output.
  TMemoryTable table({{1, 900, 0x12}, {2, 600, 0x05}, {3, 300, 0x12}, {0, 0, 0x12}});
  // Once row 0 is gone, the second 0x12 entry stands in row 1 instead of row 2, so row numbers
  // found before a deletion no longer hold.
  TBlackoutPrograms(table).DeleteAll(1, 2);
  EXPECT_EQ(table.Entries[0], (TEntry{2, 600, 0x05}));
  EXPECT_EQ(table.Waits(), (std::vector<int>{600, 0, 0, 0}));
}

TEST(BlackoutCounter, AdvancesWithTheClockInWholeSeconds) {
  // The arguments are the count as read, the clock at that read and the clock now, both clocks in
  // milliseconds. Part seconds are dropped: 2999 ms add 2, 3000 ms add 3.
  EXPECT_EQ(BlackoutCounterSeconds(100, 5000, 5000), 100u);
  EXPECT_EQ(BlackoutCounterSeconds(100, 5000, 7999), 102u);
  EXPECT_EQ(BlackoutCounterSeconds(100, 5000, 8000), 103u);
  // Ticks past 32 bits keep counting (no wrap after 49.7 days).
  constexpr std::int64_t kLate = (std::int64_t{1} << 32) + 500;
  EXPECT_EQ(BlackoutCounterSeconds(7, kLate - 3'000, kLate), 10u);
  // The read lies just before 2^32 ms and the clock just after it: 1796 ms apart, so 1 second is
  // added to 7.
  EXPECT_EQ(BlackoutCounterSeconds(7, 4'294'966'000, kLate), 8u);
  // A clock before the read adds nothing; the count stops at its largest.
  EXPECT_EQ(BlackoutCounterSeconds(100, 9000, 5000), 100u);
  // 10,000 more seconds would pass the 32-bit limit, which is only 295 away, so the count stays at
  // the limit instead of starting again near 0.
  EXPECT_EQ(BlackoutCounterSeconds(4'294'967'000u, 0, 10'000'000), 4'294'967'295u);
}

}  // namespace
}  // namespace reefdesk::outputs
