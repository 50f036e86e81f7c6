/*
 * Records item writes and settings in two separate lists, each passed through keepRecent so that
 * it stays bounded. Lookups scan these lists, so they know only the entries still held.
 */
#include "unit_journal.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "recent_entries.h"

namespace unitsim {

void UnitJournal::recordItemWrite(std::uint16_t code, std::size_t element, Bytes bytes) {
  keepRecent(itemWrites_, ItemWrite{code, element, std::move(bytes)});
}

void UnitJournal::recordSetting(std::uint8_t parameter, std::uint8_t value) {
  keepRecent(settings_, SettingWrite{parameter, value});
}

std::deque<ItemWrite> UnitJournal::writesOf(std::uint16_t code) const {
  std::deque<ItemWrite> writes;
  std::ranges::copy_if(itemWrites_, std::back_inserter(writes),
                       [code](const ItemWrite& write) { return write.code == code; });
  return writes;
}

std::optional<std::uint8_t> UnitJournal::setting(std::uint8_t parameter) const {
  // Searches from the newest entry back, so after 5 = 1 and then 5 = 3 the answer for parameter 5
  // is 3.
  const auto last = std::ranges::find_if(
      settings_.rbegin(), settings_.rend(),
      [parameter](const SettingWrite& write) { return write.parameter == parameter; });
  if (last == settings_.rend()) return std::nullopt;
  return last->value;
}

}  // namespace unitsim
