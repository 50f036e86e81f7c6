/*
 * Flattens a caption table into its text numbers, keeping row order and repeated numbers.
 */
#include "caption_table.h"

namespace reefdesk {

std::vector<int> TextNumbers(const TCaptionTable& table) {
  std::vector<int> numbers;
  for (const TCaption& caption : table)
    numbers.insert(numbers.end(), caption.texts.begin(), caption.texts.end());
  return numbers;
}

}  // namespace reefdesk
