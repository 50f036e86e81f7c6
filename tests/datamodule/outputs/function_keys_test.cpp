// The function-key operations on key items in memory, in either layout.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "function_keys.h"

namespace reefdesk::outputs {
namespace {

// Checks how function keys are packed, limited and copied, on items held in memory. An empty
// optional is an item that is not defined, while an empty vector is one that is defined but has no
// keys. A test fills one or both layouts, lets TFunctionKeys work on them and looks at the raw
// words or pairs afterwards. Writes counts the setter calls, and a key outside its vector throws.
class TMemoryKeys final : public TFunctionKeyItems {
 public:
  std::optional<std::vector<std::uint16_t>> Old;        // none: not defined
  std::optional<std::vector<std::pair<int, int>>> New;  // {type, time}
  int Writes = 0;

  bool OldDefined() override { return Old.has_value(); }
  bool NewDefined() override { return New.has_value(); }
  int OldCount() override { return Old ? static_cast<int>(Old->size()) : 0; }
  int NewCount() override { return New ? static_cast<int>(New->size()) : 0; }
  std::uint16_t OldWord(int key) override { return Old->at(static_cast<std::size_t>(key)); }
  void SetOldWord(int key, std::uint16_t word) override {
    Old->at(static_cast<std::size_t>(key)) = word;
    ++Writes;
  }
  int NewType(int key) override { return New->at(static_cast<std::size_t>(key)).first; }
  void SetNewType(int key, int type) override {
    New->at(static_cast<std::size_t>(key)).first = type;
    ++Writes;
  }
  int NewTime(int key) override { return New->at(static_cast<std::size_t>(key)).second; }
  void SetNewTime(int key, int seconds) override {
    New->at(static_cast<std::size_t>(key)).second = seconds;
    ++Writes;
  }
};

TEST(FunctionKeys, OldLayoutWords) {
  TMemoryKeys items;
  // The type stands in the top three bits and the time in the low 13, so 0x2000 | 600 is type 1
  // with 600 seconds.
  items.Old = std::vector<std::uint16_t>{0x2384, 0x2000 | 600, 0, 0};
  TFunctionKeys keys(items);
  EXPECT_EQ(keys.Layout(true), fkOld);
  EXPECT_EQ(keys.MaxTime(), 900);
  EXPECT_EQ(keys.Type(0), 1);
  EXPECT_EQ(keys.Time(0), 900);

  keys.SetTime(1, 9000);  // beyond 13 bits: the largest they hold, not 808
  EXPECT_EQ((*items.Old)[1], 0x2000 | 0x1FFF);
  EXPECT_EQ(keys.Time(1), 8191);
  // 8191 is the largest time that fits, and it is stored as it is.
  keys.SetTime(1, 0x1FFF);
  EXPECT_EQ((*items.Old)[1], 0x3FFF);

  // 3 shifted up by 13 bits is 0x6000, and with the old time 0x384 that makes 0x6384.
  keys.SetType(0, 3);  // the time stays
  EXPECT_EQ((*items.Old)[0], 0x6384);
  // Only the low three bits of the type find room in the word, so 0xFF reads back as 7.
  keys.SetType(0, 0xFF);  // kept to 16 bits
  EXPECT_EQ((*items.Old)[0], 0xE384);
  EXPECT_EQ(keys.Type(0), 7);
}

TEST(FunctionKeys, NewLayoutRecords) {
  TMemoryKeys items;
  items.New = std::vector<std::pair<int, int>>{{1, 900}, {1, 600}, {0, 0}, {0, 0}};
  TFunctionKeys keys(items);
  EXPECT_EQ(keys.Layout(true), fkNew);
  EXPECT_EQ(keys.MaxTime(), 36000);
  EXPECT_EQ(keys.Type(1), 1);
  EXPECT_EQ(keys.Time(1), 600);
  // The limit is the 16-bit field, not MaxTime: 70000 becomes 65535, which is still more than
  // 36000.
  keys.SetTime(2, 70000);
  EXPECT_EQ((*items.New)[2].second, 65535);
  keys.SetTime(2, 36000);
  EXPECT_EQ((*items.New)[2].second, 36000);
  keys.SetType(3, 2);
  EXPECT_EQ((*items.New)[3], (std::pair<int, int>{2, 0}));
}

TEST(FunctionKeys, WithoutKeysEverythingIsNothing) {
  TMemoryKeys none;
  TFunctionKeys keys(none);
  EXPECT_EQ(keys.Layout(true), fkNone);
  EXPECT_EQ(keys.MaxTime(), 0);
  // With neither item defined, reads must answer 0 and setters must return without reaching the
  // table, as there is no vector behind the optionals.
  for (int key = 0; key < kFunctionKeyCount; ++key) {
    EXPECT_EQ(keys.Type(key), 0);
    EXPECT_EQ(keys.Time(key), 0);
    keys.SetTime(key, 5);
    keys.SetType(key, 1);
  }
  EXPECT_EQ(none.Writes, 0);

  TMemoryKeys notLoaded;  // the item is defined, but its keys were not read
  notLoaded.New = std::vector<std::pair<int, int>>{};
  // No layout is found without keys, yet MaxTime goes by the definition of the item and still
  // answers 36000.
  EXPECT_EQ(TFunctionKeys(notLoaded).Layout(false), fkNone);
  EXPECT_EQ(TFunctionKeys(notLoaded).MaxTime(), 36000);
  EXPECT_EQ(TFunctionKeys(notLoaded).Time(0), 0);
}

TEST(FunctionKeys, KeysOutsideTheTableReadZeroAndChangeNothing) {
  TMemoryKeys items;
  items.Old = std::vector<std::uint16_t>{0x2384, 0x2384};  // a unit that reports two keys
  TFunctionKeys keys(items);
  // Keys 2 and 3 would exist in a full table but not in this one of two words, so the count the
  // unit reports has to be checked as well as the fixed limit of four.
  for (int key : {-1, 2, 3, 4}) {
    EXPECT_EQ(keys.Type(key), 0) << key;
    EXPECT_EQ(keys.Time(key), 0) << key;
    keys.SetType(key, 1);
    keys.SetTime(key, 10);
  }
  EXPECT_EQ(items.Writes, 0);

  // Key 4 now has a word behind it that would read as 900, so an answer of 0 comes from the limit
  // of four keys alone.
  items.Old->resize(6, 0x2384);  // keys beyond the fourth are no keys
  EXPECT_EQ(keys.Time(4), 0);
}

TEST(FunctionKeys, CopyingTheOldWordsIntoTheNewRecords) {
  TMemoryKeys items;
  // The third word holds the largest time, which must arrive as 8191 without spilling into the
  // type.
  items.Old = std::vector<std::uint16_t>{0x2384, 0x4000 | 30, 0x6000 | 0x1FFF, 0};
  // Filled with nines so that the last record shows whether an empty old word is copied as {0, 0}
  // or skipped.
  items.New = std::vector<std::pair<int, int>>(4, {9, 9});
  TFunctionKeys(items).CopyOldToNew();
  EXPECT_EQ(*items.New, (std::vector<std::pair<int, int>>{{1, 900}, {2, 30}, {3, 8191}, {0, 0}}));
}

}  // namespace
}  // namespace reefdesk::outputs
