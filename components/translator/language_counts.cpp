/*
 * Works out how many languages a string library holds, and how many ids each takes, from the texts
 * alone. Each language is expected to open with a name followed by two all-digit texts, so those
 * digits give the count and the spacing, and a last loop checks every language against that grid.
 * The texts must come in ascending id order.
 */
#include "translator/language_counts.h"

#include <algorithm>
#include <cstdint>

namespace {

bool isDecimalNumber(const std::u16string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

std::optional<LanguageCounts> deriveLanguageCounts(
    const std::vector<peresources::StringEntry>& texts) {
  std::vector<std::uint64_t> numberIds;
  for (const auto& entry : texts) {
    if (isDecimalNumber(entry.text)) numberIds.push_back(entry.id);
  }
  // Also keeps an empty list away from texts.back() below.
  if (numberIds.size() < 2 || numberIds.size() % 2 != 0) return std::nullopt;

  const std::uint64_t languages = numberIds.size() / 2;
  const std::uint64_t highestId = texts.back().id;
  // Digits at ids 1, 2, 1001 and 1002 give 1001 - 1 = 1000 ids per language; a lone language runs
  // to its highest id.
  const std::uint64_t stringsPerLanguage = languages == 1 ? highestId + 1 : numberIds[2] - 1;
  if (stringsPerLanguage < 3 || highestId >= languages * stringsPerLanguage) return std::nullopt;

  const auto hasName = [&texts](std::uint64_t id) {
    const auto found = std::lower_bound(texts.begin(), texts.end(), id,
                                        [](const peresources::StringEntry& entry,
                                           std::uint64_t wanted) { return entry.id < wanted; });
    return found != texts.end() && found->id == id && !isDecimalNumber(found->text);
  };
  for (std::uint64_t k = 0; k < languages; ++k) {
    const std::uint64_t first = k * stringsPerLanguage;
    if (numberIds[2 * k] != first + 1 || numberIds[2 * k + 1] != first + 2 || !hasName(first))
      return std::nullopt;
  }
  return LanguageCounts{
      static_cast<int>(std::min<std::uint64_t>(languages, LanguageCounts::kMostLanguages)),
      static_cast<int>(stringsPerLanguage)};
}
