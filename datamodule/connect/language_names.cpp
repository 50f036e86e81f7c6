/*
 * Turns a language entry into a byte range, and a name's bytes into text, as two separate steps
 * that share no state.
 */
#include "language_names.h"

#include <algorithm>
#include <string_view>

#include "platform/ansitext/ansi_text.h"

namespace reefdesk::connect {

namespace {

int Word(std::uint8_t first, std::uint8_t second, bool bigEndian) {
  return bigEndian ? (first << 8) | second : (second << 8) | first;
}

}  // namespace

std::optional<TLanguageNameSpan> LanguageNameSpan(const TLanguageEntry& entry, bool bigEndian) {
  const int first = Word(entry[0], entry[1], bigEndian);
  const int end = Word(entry[2], entry[3], bigEndian);
  // Equal offsets pass and give an empty name.
  if (end < first) return std::nullopt;
  // The end is exclusive: 0x0100 to 0x0108 gives 8 bytes.
  return TLanguageNameSpan{first, std::min(end - first, kMaxLanguageNameBytes)};
}

QString LanguageNameText(std::span<const std::uint8_t> bytes) {
  // With no zero byte the search stops at the end, so the whole span becomes the name.
  const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return AnsiToText(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<std::size_t>(zero - bytes.begin())));
}

}  // namespace reefdesk::connect
