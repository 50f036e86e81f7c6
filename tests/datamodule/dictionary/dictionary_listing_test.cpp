// The dictionary's listing against a listing transcribed by hand from the
// design's tables: a mistyped width, flag, field or coefficient in either shows
// up as a differing line.

#include "dictionary_listing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string readFile(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DictionaryListing, EqualsTheHandTranscribedListing) {
  const auto golden = linesOf(readFile(GOLDEN_DICTIONARY_LISTING));
  ASSERT_FALSE(golden.empty()) << "cannot read " << GOLDEN_DICTIONARY_LISTING;
  const auto listed = linesOf(reefdesk::dictionary::dictionaryListing());

  const std::size_t common = std::min(golden.size(), listed.size());
  for (std::size_t i = 0; i < common; ++i) EXPECT_EQ(listed[i], golden[i]) << "line " << i + 1;
  EXPECT_EQ(listed.size(), golden.size());
}

}  // namespace
