// The records the simulator keeps for tests (frames on the line, what each
// unit was told) run as long as it does: each keeps its latest entries only.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>

namespace unitsim {

inline constexpr std::size_t kKeptRecentEntries = 10000;

template <typename Entry>
void keepRecent(std::deque<Entry>& entries, Entry entry) {
  entries.push_back(std::move(entry));
  if (entries.size() > kKeptRecentEntries) entries.pop_front();
}

}  // namespace unitsim
