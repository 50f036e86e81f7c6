/*
 * Checks the list's two promises: an item is in it at most once, and the records stay sorted by
 * group and then by item, with ungrouped items at the front under group -1. Most tests fill a
 * small list, change it and compare the whole contents, so a record in the wrong place fails as
 * surely as a missing one.
 */
#include "TListEx.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Records = std::vector<std::pair<int, int>>;  // item, group

// Flattens the records into plain pairs in list order, so one comparison covers items, groups and
// order.
Records Contents(const TListEx<int>& list) {
  Records records;
  for (const auto& record : list.Records()) records.emplace_back(record.item, record.group);
  return records;
}

TEST(ListEx, StaysSortedByGroupThenItem) {
  TListEx<int> list;
  EXPECT_TRUE(list.AddItem(7, 2));
  EXPECT_TRUE(list.AddItem(3));
  EXPECT_TRUE(list.AddItem(5, 1));
  EXPECT_TRUE(list.AddItem(1, -5));  // below -1: no group
  EXPECT_TRUE(list.AddItem(4, 1));
  EXPECT_EQ(Contents(list), (Records{{1, -1}, {3, -1}, {4, 1}, {5, 1}, {7, 2}}));
  // The index counts through the sorted list, not the order of adding: 1, 3 and 4 stand before 5,
  // which gives 3. An absent item gives -1.
  EXPECT_EQ(list.ItemIndex(5), 3);
  EXPECT_EQ(list.ItemIndex(9), -1);
}

TEST(ListEx, AnItemIsHeldOnce) {
  TListEx<int> list;
  EXPECT_TRUE(list.AddItem(3, 1));
  // Uniqueness goes by the item alone. A second add under another group is refused and does not
  // move the record, so 3 stays in group 1.
  EXPECT_FALSE(list.AddItem(3, 2));
  EXPECT_EQ(Contents(list), (Records{{3, 1}}));
}

struct RemoveCase {
  int item, group;
  bool removed;
};

class ListExRemoveTest : public testing::TestWithParam<RemoveCase> {};

TEST_P(ListExRemoveTest, RemovesOnlyFromTheGroupAsked) {
  const RemoveCase& c = GetParam();
  TListEx<int> list;
  list.AddItem(3, 1);
  list.AddItem(4);
  EXPECT_EQ(list.RemoveItem(c.item, c.group), c.removed);
  // After a refused removal the item must still be there, but only if it was added at all: 9 is
  // neither removed nor contained. Group -1 matches an item in whatever group it is, so {3, -1}
  // removes the 3 held in group 1, while {4, 1} leaves the ungrouped 4 alone.
  EXPECT_EQ(list.Contains(c.item), !c.removed && (c.item == 3 || c.item == 4));
}

INSTANTIATE_TEST_SUITE_P(Table, ListExRemoveTest,
                         testing::Values(RemoveCase{3, -1, true}, RemoveCase{3, 1, true},
                                         RemoveCase{3, 2, false}, RemoveCase{4, -1, true},
                                         RemoveCase{4, 1, false}, RemoveCase{9, -1, false}));

TEST(ListEx, GroupingMovesTheRecord) {
  TListEx<int> list;
  list.AddItem(2);
  list.AddItem(8);
  EXPECT_TRUE(list.GroupItem(2, 1));
  // A new group means a new place in the order: 2 moves behind the ungrouped 8, although it is the
  // smaller item.
  EXPECT_EQ(Contents(list), (Records{{8, -1}, {2, 1}}));
  EXPECT_FALSE(list.GroupItem(2, -1));  // -1 is ungrouping, not a group
  EXPECT_FALSE(list.GroupItem(5, 1));   // absent
  EXPECT_EQ(list.ItemGroup(2), 1);
  EXPECT_TRUE(list.UngroupItem(2));
  EXPECT_FALSE(list.UngroupItem(5));
  EXPECT_EQ(Contents(list), (Records{{2, -1}, {8, -1}}));
  EXPECT_EQ(list.ItemGroup(5), -1);
}

TEST(ListEx, GroupOperationsWorkOnEveryRecordOfTheGroup) {
  TListEx<int> list;
  for (auto [item, group] : {std::pair{9, 2}, {4, 1}, {6, -1}, {2, 2}, {7, 1}, {1, 2}})
    list.AddItem(item, group);
  EXPECT_EQ(list.GroupItems(2), (std::vector<int>{1, 2, 9}));
  EXPECT_EQ(list.GroupItems(-1), (std::vector<int>{6}));
  EXPECT_TRUE(list.GroupItems(5).empty());

  const struct {
    int group;
    int ungrouped;
    Records after;
  } cases[] = {
      {5, 0, {{6, -1}, {4, 1}, {7, 1}, {1, 2}, {2, 2}, {9, 2}}},   // no such group
      {-1, 0, {{6, -1}, {4, 1}, {7, 1}, {1, 2}, {2, 2}, {9, 2}}},  // -1 is no group
      {2, 3, {{1, -1}, {2, -1}, {6, -1}, {9, -1}, {4, 1}, {7, 1}}},
      {1, 2, {{1, -1}, {2, -1}, {4, -1}, {6, -1}, {7, -1}, {9, -1}}},
      {1, 0, {{1, -1}, {2, -1}, {4, -1}, {6, -1}, {7, -1}, {9, -1}}},
  };
  // The cases share one list and run in order, each starting from what the one before left. That
  // is why group 1 appears twice: the first pass frees 2 records, the second finds none and
  // returns 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    EXPECT_EQ(list.UngroupItems(c.group), c.ungrouped);
    EXPECT_EQ(Contents(list), c.after);
  }
  EXPECT_EQ(list.GroupItems(-1), (std::vector<int>{1, 2, 4, 6, 7, 9}));
}

}  // namespace
