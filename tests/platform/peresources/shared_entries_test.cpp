// Crafted directories whose names share language tables or string blocks. A
// well-formed file never shares them, so a reader that follows every share
// would work or allocate far beyond the file's size; these files read as what
// they can hold instead, while a large well-formed directory reads whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fixture_bytes.h"
#include "peresources/resource_library.h"

namespace {

using fixtures::putU16;
using fixtures::putU32;
using peresources::kStringTableType;
using peresources::OpenError;
using peresources::ResourceLibrary;
using peresources::StringEntry;

constexpr std::uint32_t kTableBit = 0x80000000u;
constexpr std::uint32_t kEnglish = 1033;
constexpr std::uint32_t kItalian = 0x0410;

// Writes a resource directory, table by table, to put in place of a fixture's.
class AreaWriter {
 public:
  explicit AreaWriter(std::uint32_t areaRva) : areaRva_(areaRva) {}

  // A table of count entries, all zero until set; its offset.
  std::uint32_t addTable(std::uint32_t count) {
    const std::uint32_t offset = grow(16 + 8 * count);
    const std::uint32_t numbered = std::min<std::uint32_t>(count, 0xffff);
    putU16(bytes, offset + 12, static_cast<std::uint16_t>(count - numbered));
    putU16(bytes, offset + 14, static_cast<std::uint16_t>(numbered));
    return offset;
  }

  void setEntry(std::uint32_t table, std::uint32_t index, std::uint32_t id, std::uint32_t value) {
    putU32(bytes, table + 16 + 8 * index, id);
    putU32(bytes, table + 20 + 8 * index, value);
  }

  // A string block holding texts from entry 0 on, and the data entry that
  // points at it; the data entry's offset.
  std::uint32_t addStringBlock(const std::vector<std::u16string>& texts) {
    const std::uint32_t dataEntry = grow(16);
    std::uint32_t size = 0;
    for (std::size_t i = 0; i < 16; ++i) size += 2 + 2 * (i < texts.size() ? texts[i].size() : 0);
    const std::uint32_t block = grow(size);
    std::uint32_t offset = block;
    for (std::size_t i = 0; i < 16; ++i) {
      const std::u16string text = i < texts.size() ? texts[i] : u"";
      putU16(bytes, offset, static_cast<std::uint16_t>(text.size()));
      for (std::size_t unit = 0; unit < text.size(); ++unit)
        putU16(bytes, offset + 2 + 2 * unit, text[unit]);
      offset += 2 + 2 * static_cast<std::uint32_t>(text.size());
    }
    putU32(bytes, dataEntry, areaRva_ + block);
    putU32(bytes, dataEntry + 4, size);
    return dataEntry;
  }

  std::vector<std::uint8_t> bytes;

 private:
  std::uint32_t grow(std::uint32_t length) {
    const auto offset = static_cast<std::uint32_t>(bytes.size());
    bytes.resize(bytes.size() + length);
    return offset;
  }

  std::uint32_t areaRva_;
};

class SharedEntriesTest : public testing::TestWithParam<const char*> {
 protected:
  std::vector<std::uint8_t> fixture = fixtures::readFixture(GetParam());
  AreaWriter area{fixtures::layoutOf(fixture).resourceRva};

  // A root table with the string-table type alone, leading to a names table
  // of count entries; the names table's offset.
  std::uint32_t addStringNames(std::uint32_t count) {
    const std::uint32_t root = area.addTable(1);
    const std::uint32_t names = area.addTable(count);
    area.setEntry(root, 0, kStringTableType, kTableBit | names);
    return names;
  }

  ResourceLibrary open() {
    auto opened = ResourceLibrary::fromBytes(fixtures::withResourceArea(fixture, area.bytes));
    EXPECT_EQ(opened.error, OpenError::None) << peresources::describe(opened.error);
    return std::move(*opened.library);
  }
};

using Listing = std::vector<std::pair<std::uint32_t, std::u16string>>;

Listing listed(const ResourceLibrary& library) {
  Listing listing;
  for (const StringEntry& entry : library.strings()) listing.emplace_back(entry.id, entry.text);
  return listing;
}

std::u16string numbered(std::u16string_view prefix, std::uint32_t number) {
  std::u16string text(prefix);
  for (const char digit : std::to_string(number)) text += static_cast<char16_t>(digit);
  return text;
}

TEST_P(SharedEntriesTest, AWellFormedDirectoryOfManyBlocksReadsWhole) {
  // Every block in two languages, English listed second: each name has its
  // own language table and each language its own block.
  constexpr std::uint32_t kBlocks = 3000;
  const std::uint32_t names = addStringNames(kBlocks);
  Listing expected;
  for (std::uint32_t block = 1; block <= kBlocks; ++block) {
    const std::uint32_t languages = area.addTable(2);
    area.setEntry(names, block - 1, block, kTableBit | languages);
    area.setEntry(languages, 0, kItalian, area.addStringBlock({u"", numbered(u"Testo ", block)}));
    area.setEntry(languages, 1, kEnglish, area.addStringBlock({u"", numbered(u"Text ", block)}));
    expected.emplace_back((block - 1) * 16 + 1, numbered(u"Text ", block));
  }
  const ResourceLibrary library = open();
  EXPECT_EQ(listed(library), expected);
  EXPECT_EQ(library.loadString(16 * 2999 + 1), u"Text 3000");
}

TEST_P(SharedEntriesTest, NamesSharingOneLanguageTableReadOnlyWhatTheDirectoryHolds) {
  // The most names and languages a table can list: following the shared
  // language table for every name would read 131070 * 131070 entries out of a
  // directory that holds about 262000.
  constexpr std::uint32_t kMostEntries = 2 * 0xffff;
  const std::uint32_t names = addStringNames(kMostEntries);
  const std::uint32_t languages = area.addTable(kMostEntries);
  const std::uint32_t block = area.addStringBlock({u"shared"});
  for (std::uint32_t i = 0; i < kMostEntries; ++i) {
    area.setEntry(names, i, i % 0xffff + 1, kTableBit | languages);
    area.setEntry(languages, i, kItalian + 1 + i, block);
  }
  const ResourceLibrary library = open();

  // The directory holds one walk through the shared table, not two.
  const Listing firstBlockOnly = {{0, u"shared"}};
  EXPECT_EQ(listed(library), firstBlockOnly);
  // A lookup is a walk of its own and still finds any name.
  EXPECT_EQ(library.loadString(16 * 40000), u"shared");
  EXPECT_EQ(library.loadString(16 * 0xfffe), u"shared");
}

TEST_P(SharedEntriesTest, NamesSharingOneStringBlockDecodeItOnce) {
  // A block of the longest texts, about 2 MB, behind every name: decoding it
  // for each would copy 2 MB per name.
  constexpr std::uint32_t kNames = 16;
  std::vector<std::u16string> longTexts;
  for (std::uint32_t i = 0; i < 16; ++i)
    longTexts.emplace_back(0xffff, static_cast<char16_t>(u'a' + i));
  const std::uint32_t names = addStringNames(kNames);
  const std::uint32_t block = area.addStringBlock(longTexts);
  for (std::uint32_t i = 0; i < kNames; ++i) {
    const std::uint32_t languages = area.addTable(1);
    area.setEntry(names, i, i + 1, kTableBit | languages);
    area.setEntry(languages, 0, kEnglish, block);
  }
  const ResourceLibrary library = open();

  const auto texts = library.strings();
  ASSERT_EQ(texts.size(), 16u);
  for (std::uint32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(texts[i].id, i);
    EXPECT_EQ(texts[i].text, longTexts[i]) << "text " << i;
  }
  EXPECT_EQ(library.loadString(16 * 15 + 3), longTexts[3]);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, SharedEntriesTest,
                         testing::Values("library-pe32.dll", "library-pe32plus.dll"));

}  // namespace
