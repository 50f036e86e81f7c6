// How many languages a language library holds and how many texts each has.
//
// A Windows build of the library reports both counts from code that cannot
// run here, so they are read off its string tables instead. Text n of
// language k has string id k * MaxStrings + n, and texts 0, 1 and 2 of every
// language are its name, its font character set and its code page, the last
// two as decimal numbers. In a well-formed library no other text is a bare
// decimal number, every language has its name, and no text lies past the last
// language. Then the decimal texts come in pairs at k * MaxStrings + 1 and
// + 2, one pair per language, so:
//
//   MaxLanguages = the number of pairs;
//   MaxStrings   = the distance between successive pairs, or, with one
//                  language, the highest string id + 1.
//
// The rule checks every pair against that layout and finds no counts when
// one does not fit.
#pragma once

#include <optional>
#include <vector>

#include "peresources/resource_library.h"

struct LanguageCounts {
  // The count of languages is at most 127, the range the program keeps it
  // in; languages past that are not offered.
  static constexpr int kMostLanguages = 127;

  int maxLanguages;
  int maxStrings;

  bool operator==(const LanguageCounts&) const = default;
};

// The counts of a library whose non-empty texts are given by ascending id.
std::optional<LanguageCounts> deriveLanguageCounts(
    const std::vector<peresources::StringEntry>& texts);
