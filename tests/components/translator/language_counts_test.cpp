/*
 * Checks how the number of languages and of texts per language is derived from nothing but the ids
 * and texts of a string library. The library helper builds a regular set of texts, which entries
 * turns into the list the function takes. The tests use such sets as they are or damage them in
 * one respect, and expect either exact counts or no result.
 */
#include "translator/language_counts.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Texts = std::map<std::uint32_t, std::u16string>;

std::vector<peresources::StringEntry> entries(const Texts& texts) {
  std::vector<peresources::StringEntry> result;
  for (const auto& [id, text] : texts) result.push_back({id, text});
  return result;
}

// A well-formed library: per language its name, character set, code page,
// and the given program texts.
Texts library(int languages, int stringsPerLanguage, const std::vector<int>& programTexts) {
  Texts texts;
  for (int k = 0; k < languages; ++k) {
    // Each language takes a run of ids: with 10 texts per language, the second has its name at 10,
    // its character set at 11 and its code page at 12. The programTexts are offsets into each run.
    const std::uint32_t first = k * stringsPerLanguage;
    texts[first] = u"&Language";
    texts[first + 1] = u"1";
    texts[first + 2] = u"1252";
    for (int n : programTexts) texts[first + n] = u"Text";
  }
  return texts;
}

TEST(LanguageCountsTest, WellFormedLibrariesGiveTheirCounts) {
  struct Case {
    int languages;
    int stringsPerLanguage;
    std::vector<int> programTexts;
  };
  const Case cases[] = {
      {1, 3, {}},                             // names only
      {2, 3, {}},      {4, 50, {3, 5, 49}},   // blocks straddle languages
      {4, 50, {3, 5}},                        // the last texts of each language are absent
      {3, 16, {15}},   {2, 1086, {6, 1085}},  // the program's own text range
      {127, 4, {3}},
  };
  for (const Case& c : cases) {
    const auto counts =
        deriveLanguageCounts(entries(library(c.languages, c.stringsPerLanguage, c.programTexts)));
    ASSERT_TRUE(counts) << c.languages << " x " << c.stringsPerLanguage;
    EXPECT_EQ(counts->maxLanguages, c.languages);
    // The size must come from the spacing of the languages, not from the last id: {4, 50, {3, 5}}
    // ends at id 155 and still has to give 50.
    EXPECT_EQ(counts->maxStrings, c.stringsPerLanguage);
  }
}

// With one language there is no spacing to measure, so the highest id decides: 39 gives 40 texts,
// 7 gives 8.
TEST(LanguageCountsTest, OneLanguageHoldsEveryText) {
  EXPECT_EQ(deriveLanguageCounts(entries(library(1, 40, {7, 39}))), (LanguageCounts{1, 40}));
  EXPECT_EQ(deriveLanguageCounts(entries(library(1, 40, {7}))), (LanguageCounts{1, 8}));
}

TEST(LanguageCountsTest, MoreLanguagesThanTheProgramKeepsAreCut) {
  EXPECT_EQ(deriveLanguageCounts(entries(library(130, 3, {}))), (LanguageCounts{127, 3}));
}

TEST(LanguageCountsTest, LibrariesOutOfShapeGiveNoCounts) {
  Texts noNumbers = {{0, u"Name"}, {1, u"one"}, {2, u"two"}};
  Texts oddNumbers = library(2, 10, {});
  oddNumbers[5] = u"42";
  Texts unevenLanguages = library(2, 10, {});
  unevenLanguages.erase(11);
  unevenLanguages.erase(12);
  unevenLanguages[13] = u"1";
  unevenLanguages[14] = u"1252";
  unevenLanguages[15] = u"Second";  // pair at 13, 14 but name at 12
  Texts unnamedLanguage = library(3, 10, {});
  // The second language loses its name at id 10 but keeps its numbers at 11 and 12.
  unnamedLanguage.erase(10);
  Texts textPastLastLanguage = library(2, 10, {});
  // Two languages of ten end at id 19, so this text would begin a third one that has no numbers.
  textPastLastLanguage[20] = u"Stray";
  Texts numericProgramTexts = library(2, 10, {});
  // Two neighbouring numbers at 4 and 5 look like another character set and code page pair, out of
  // step with the real one at 11 and 12.
  numericProgramTexts[4] = u"7";
  numericProgramTexts[5] = u"8";
  for (const Texts* texts : {&noNumbers, &oddNumbers, &unevenLanguages, &unnamedLanguage,
                             &textPastLastLanguage, &numericProgramTexts}) {
    EXPECT_FALSE(deriveLanguageCounts(entries(*texts))) << "case " << (texts - &noNumbers);
  }
}

}  // namespace
