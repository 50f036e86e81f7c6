#pragma once

#include <algorithm>
#include <vector>

// A small sorted list of items, each with a group (-1 = none): sorted by
// group, and within a group by item. An item appears at most once.
template <typename Item>
class TListEx {
 public:
  struct Record {
    Item item;
    int group = -1;
  };

  // Adds item to group (a group below -1 becomes -1); false when the list
  // already holds the item.
  bool AddItem(Item item, int group = -1) {
    if (ItemIndex(item) >= 0) return false;
    records_.push_back({item, group < -1 ? -1 : group});
    Sort();
    return true;
  }
  // Removes item when group is -1 or the item's group; false when nothing
  // was removed.
  bool RemoveItem(Item item, int group = -1) {
    const int index = ItemIndex(item);
    if (index < 0 || (group != -1 && records_[index].group != group)) return false;
    records_.erase(records_.begin() + index);
    return true;
  }
  void Delete(int index) { records_.erase(records_.begin() + index); }
  void Clear() { records_.clear(); }

  int Count() const { return int(records_.size()); }
  const Record& At(int index) const { return records_[index]; }
  int ItemIndex(Item item) const {
    for (int i = 0; i < Count(); ++i)
      if (records_[i].item == item) return i;
    return -1;
  }
  bool Contains(Item item) const { return ItemIndex(item) >= 0; }
  int ItemGroup(Item item) const {
    const int index = ItemIndex(item);
    return index < 0 ? -1 : records_[index].group;
  }
  // Sets the group of item; false when item is absent or group is -1.
  bool GroupItem(Item item, int group) {
    const int index = ItemIndex(item);
    if (index < 0 || group == -1) return false;
    records_[index].group = group;
    Sort();
    return true;
  }
  bool UngroupItem(Item item) {
    const int index = ItemIndex(item);
    if (index < 0) return false;
    records_[index].group = -1;
    Sort();
    return true;
  }
  // Takes every record of group out of it; the number of records ungrouped
  // (none for -1, which is no group).
  int UngroupItems(int group) {
    if (group == -1) return 0;
    int ungrouped = 0;
    for (Record& record : records_) {
      if (record.group != group) continue;
      record.group = -1;
      ++ungrouped;
    }
    if (ungrouped > 0) Sort();
    return ungrouped;
  }
  // The items of group (-1: those without a group), in list order.
  std::vector<Item> GroupItems(int group) const {
    std::vector<Item> items;
    for (const Record& record : records_)
      if (record.group == group) items.push_back(record.item);
    return items;
  }
  const std::vector<Record>& Records() const { return records_; }

 private:
  void Sort() {
    std::stable_sort(records_.begin(), records_.end(), [](const Record& a, const Record& b) {
      return a.group != b.group ? a.group < b.group : std::less<Item>()(a.item, b.item);
    });
  }

  std::vector<Record> records_;
};
