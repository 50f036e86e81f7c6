/*
 * Finds the built-in wording of a text number by binary search in the generated table; the text
 * getter and the existence test share that search.
 */
#include "design_texts.h"

#include <algorithm>

#include "design_text_table.h"

namespace reefdesk {

namespace {

const design_texts::TDesignTextRow* FindRow(int number) {
  const auto* begin = design_texts::kRows;
  const auto* end = begin + design_texts::kRowCount;
  const auto* row = std::lower_bound(
      begin, end, number,
      [](const design_texts::TDesignTextRow& entry, int key) { return entry.number < key; });
  // lower_bound stops at the first number not below the key: with rows 10 and 20, key 15 lands on
  // 20, so equality is still checked, after the end.
  return row != end && row->number == number ? row : nullptr;
}

}  // namespace

QString DesignText(int number) {
  const auto* row = FindRow(number);
  return row ? QString::fromUtf8(row->utf8) : QString();
}

bool HasDesignText(int number) { return FindRow(number) != nullptr; }

std::vector<int> DesignTextNumbers() {
  std::vector<int> numbers;
  numbers.reserve(design_texts::kRowCount);
  for (std::size_t i = 0; i < design_texts::kRowCount; ++i)
    numbers.push_back(design_texts::kRows[i].number);
  return numbers;
}

}  // namespace reefdesk
