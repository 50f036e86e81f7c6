// Resource type and name texts compare without regard to ASCII case, as the
// system's resource functions compare them.
#pragma once

#include <algorithm>
#include <string>

namespace peresources::detail {

inline char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; }

inline bool equalIgnoringAsciiCase(const std::u16string& a, const std::u16string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return asciiUpper(x) == asciiUpper(y); });
}

inline bool lessIgnoringAsciiCase(const std::u16string& a, const std::u16string& b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char16_t x, char16_t y) { return asciiUpper(x) < asciiUpper(y); });
}

}  // namespace peresources::detail
