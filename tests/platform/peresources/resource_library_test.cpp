/*
 * Checks lookups of string texts and raw resources against two fixture libraries and one damaged
 * file. The parameterized tests open their fixture from disk through open(), while the damaged one
 * is parsed from bytes in memory. Texts are read in two ways, by id with loadString() and as a
 * whole with strings(), and the tests hold the two to the same answers. Resource lookups return an
 * optional span of bytes, which asText and asU32 turn into comparable values.
 */
#include "peresources/resource_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture_bytes.h"

namespace {

using peresources::kRcDataType;
using peresources::OpenError;
using peresources::ResourceId;
using peresources::ResourceLibrary;

std::string asText(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

std::uint32_t asU32(std::span<const std::uint8_t> bytes) {
  return fixtures::u32At(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), 0);
}

class ResourceLibraryTest : public testing::TestWithParam<const char*> {
 protected:
  // The opened library is moved out of the result, so each test owns its own copy of the reader.
  ResourceLibrary open() {
    auto opened =
        ResourceLibrary::openAsData(std::string(RESOURCE_FIXTURES_DIR) + "/" + GetParam());
    EXPECT_EQ(opened.error, OpenError::None) << peresources::describe(opened.error);
    return std::move(*opened.library);
  }
};

// A damaged directory that lists string blocks 4 and 6 twice, the second
// listing of each holding texts where the first has none.
TEST(ResourceLibraryStringsTest, ABlockListedTwiceGivesTheTextsOfItsFirstListingAlone) {
  auto opened = ResourceLibrary::fromBytes(fixtures::readFixture("rewrite-block-listed-twice.bin"));
  // The next line dereferences the library, so a failed open has to end the test here.
  ASSERT_TRUE(opened.library);
  const ResourceLibrary& library = *opened.library;
  const auto texts = library.strings();
  for (const auto& entry : texts) EXPECT_EQ(library.loadString(entry.id), entry.text) << entry.id;
  std::vector<std::uint32_t> listed;
  for (const auto& entry : texts) listed.push_back(entry.id);
  // Ids 48 to 95 are blocks 4 to 6, as a block is id / 16 + 1. The loop above proves that listed
  // texts can be loaded; this one also proves that an id missing from the list loads as empty.
  for (std::uint32_t id = 48; id < 96; ++id) {
    const bool present = std::find(listed.begin(), listed.end(), id) != listed.end();
    EXPECT_EQ(present, !library.loadString(id).empty()) << id;
  }
  EXPECT_TRUE(library.loadString(53).empty());  // only the second listing of block 4 has it
}

TEST_P(ResourceLibraryTest, LoadsTextsByStringId) {
  const ResourceLibrary library = open();
  const std::u16string longText = library.loadString(5);
  struct Case {
    std::uint32_t id;
    std::u16string text;
  };
  // An id splits into block id / 16 + 1 and entry id % 16: 100 is entry 4 of block 7, and 199 is
  // entry 7 of block 13. Absent and empty texts both come back as an empty string.
  const Case cases[] = {
      {0, u"&Italiano"},  // block 1, only in language 0x0410
      {3, u"Valore: %s%s"},
      {4, u""},            // empty text
      {20, u""},           // block 2 is absent
      {48, u"Penultimo"},  // block 4 holds Italian and English texts
      {49, u"Fine"},
      {50, u"&English"},
      {100, u"Русский"},
      {103, u"Значение: %s%s"},
      {199, u"Ende"},
      {200, u""},               // past the last block
      {0xffff * 16 + 20, u""},  // a block number beyond 16 bits
  };
  for (const Case& c : cases) EXPECT_EQ(library.loadString(c.id), c.text) << "id " << c.id;

  // The size must hold first, because substr throws when its start lies past the end. The last ten
  // units then show that the long text was not cut short.
  ASSERT_EQ(longText.size(), 300u);
  EXPECT_EQ(longText.substr(290), u"abcdefghi ");
}

TEST_P(ResourceLibraryTest, ListsEveryNonEmptyTextOnce) {
  const ResourceLibrary library = open();
  std::vector<std::uint32_t> ids;
  for (const auto& entry : library.strings()) {
    EXPECT_FALSE(entry.text.empty());
    EXPECT_EQ(entry.text, library.loadString(entry.id));
    ids.push_back(entry.id);
  }
  // Comparing whole vectors also fixes ascending order and rules out repeats. Id 4 is left out
  // because its text is empty.
  const std::vector<std::uint32_t> expected = {0,   1,   2,   3,   5,   6,   40,  48,  49,  50,
                                               51,  52,  53,  54,  56,  90,  98,  99,  100, 101,
                                               102, 103, 106, 149, 150, 151, 152, 153, 156, 199};
  EXPECT_EQ(ids, expected);
}

TEST_P(ResourceLibraryTest, FindsNumberedAndNamedResourcesInThePreferredLanguage) {
  const ResourceLibrary library = open();

  // 0x0407 is listed before 1033; 1033 is taken.
  const auto count = library.resource(kRcDataType, 10000);
  ASSERT_TRUE(count);
  EXPECT_EQ(asU32(*count), 2u);

  // Only in 0x0410: the first language is taken.
  const auto firmwareCount = library.resource(kRcDataType, 20000);
  ASSERT_TRUE(firmwareCount);
  EXPECT_EQ(asU32(*firmwareCount), 2u);

  // Type and name texts compare without regard to case.
  const auto file = library.resource(ResourceId::named("file"), 11000);
  ASSERT_TRUE(file);
  EXPECT_EQ(asText(*file), "The bytes of a FILE resource.\n");
  const auto named = library.resource(kRcDataType, ResourceId::named("hEaDeR"));
  ASSERT_TRUE(named);
  EXPECT_EQ(asText(*named), "named");

  // Near misses: an unused number, a type one letter longer than a real one, digits given as a
  // name instead of a number, and a mere prefix of "header".
  EXPECT_FALSE(library.resource(kRcDataType, 23000));
  EXPECT_FALSE(library.resource(ResourceId::named("FILES"), 11000));
  EXPECT_FALSE(library.resource(ResourceId::named("FILE"), ResourceId::named("11000")));
  EXPECT_FALSE(library.resource(kRcDataType, ResourceId::named("Head")));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, ResourceLibraryTest,
                         testing::Values("library-pe32.dll", "library-pe32plus.dll"));

}  // namespace
