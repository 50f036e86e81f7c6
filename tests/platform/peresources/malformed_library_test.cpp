// Damaged and foreign files: every one either fails to open with a reason or
// opens and answers "not found" where it is damaged. Run under the sanitizers,
// these tests also show that no read leaves the file.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture_bytes.h"
#include "peresources/resource_library.h"

namespace {

using fixtures::entryOffset;
using fixtures::putU16;
using fixtures::putU32;
using fixtures::tableOf;
using peresources::kRcDataType;
using peresources::kStringTableType;
using peresources::OpenError;
using peresources::ResourceId;
using peresources::ResourceLibrary;

// Root table entries of the fixtures, in directory order.
constexpr std::uint32_t kFileTypeEntry = 0;
constexpr std::uint32_t kStringTypeEntry = 1;

class MalformedLibraryTest : public testing::TestWithParam<const char*> {
 protected:
  std::vector<std::uint8_t> bytes = fixtures::readFixture(GetParam());
  fixtures::Layout layout = fixtures::layoutOf(bytes);

  ResourceLibrary open() {
    auto opened = ResourceLibrary::fromBytes(bytes);
    EXPECT_EQ(opened.error, OpenError::None) << peresources::describe(opened.error);
    return std::move(*opened.library);
  }

  OpenError openError() { return ResourceLibrary::fromBytes(bytes).error; }

  // The file offset of the data entry of the first name, first language, of a
  // root entry.
  std::size_t dataEntryOf(std::uint32_t rootEntry) {
    const std::uint32_t names = tableOf(bytes, entryOffset(layout, 0, rootEntry));
    const std::uint32_t languages = tableOf(bytes, entryOffset(layout, names, 0));
    return layout.resourceArea + fixtures::u32At(bytes, entryOffset(layout, languages, 0) + 4);
  }
};

TEST(MalformedFileTest, FilesThatAreNoLibraryFailToOpen) {
  EXPECT_EQ(ResourceLibrary::openAsData("no-such-file.dll").error, OpenError::FileUnreadable);
  EXPECT_EQ(ResourceLibrary::fromBytes({}).error, OpenError::NotPortableExecutable);
  std::vector<std::uint8_t> text(200, 'x');
  EXPECT_EQ(ResourceLibrary::fromBytes(text).error, OpenError::NotPortableExecutable);
  text[0] = 'M';
  text[1] = 'Z';
  EXPECT_EQ(ResourceLibrary::fromBytes(text).error, OpenError::NotPortableExecutable);
}

TEST_P(MalformedLibraryTest, EveryTruncationInsideTheSectionsFailsToOpen) {
  const std::size_t sectionsEnd = fixtures::u32At(bytes, layout.resourceSectionHeader + 20) +
                                  fixtures::u32At(bytes, layout.resourceSectionHeader + 16);
  ASSERT_LE(sectionsEnd, bytes.size());
  for (std::size_t length = 0; length < sectionsEnd; ++length) {
    const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + length);
    EXPECT_NE(ResourceLibrary::fromBytes(prefix).error, OpenError::None) << "length " << length;
  }
}

TEST_P(MalformedLibraryTest, DamagedHeadersFailToOpen) {
  const auto original = bytes;
  putU32(bytes, layout.resourceDataDirectory, 0);
  EXPECT_EQ(openError(), OpenError::NoResourceSection);

  bytes = original;
  putU32(bytes, layout.resourceDataDirectory, 0x7ffff000);  // no section holds it
  EXPECT_EQ(openError(), OpenError::DamagedHeaders);

  bytes = original;
  putU32(bytes, 0x3c, 0xfffffff0);  // the PE header past the end
  EXPECT_EQ(openError(), OpenError::NotPortableExecutable);

  bytes = original;
  putU16(bytes, layout.peHeader + 6, 0xffff);  // more sections than the file holds
  EXPECT_EQ(openError(), OpenError::DamagedSectionTable);

  bytes = original;
  putU32(bytes, layout.resourceSectionHeader + 16, 0xfffffe00);  // stored size past the end
  EXPECT_EQ(openError(), OpenError::DamagedSectionTable);

  bytes = original;
  putU32(bytes, layout.resourceSectionHeader + 20, 0xfffffe00);  // stored bytes past the end
  EXPECT_EQ(openError(), OpenError::DamagedSectionTable);
}

TEST_P(MalformedLibraryTest, ADirectoryThatLoopsFindsNothing) {
  // Every type points back at the root table.
  for (std::uint32_t entry = 0; entry < 3; ++entry)
    putU32(bytes, entryOffset(layout, 0, entry) + 4, 0x80000000u);
  const ResourceLibrary library = open();
  EXPECT_FALSE(library.resource(ResourceId::named("FILE"), 11000));
  EXPECT_FALSE(library.resource(kRcDataType, 10000));
  EXPECT_TRUE(library.loadString(50).empty());
  EXPECT_TRUE(library.strings().empty());
}

TEST_P(MalformedLibraryTest, ALanguageTableLeadingToATableFindsNothing) {
  const std::uint32_t names = tableOf(bytes, entryOffset(layout, 0, kFileTypeEntry));
  const std::uint32_t languages = tableOf(bytes, entryOffset(layout, names, 0));
  putU32(bytes, entryOffset(layout, languages, 0) + 4, 0x80000000u | names);
  const ResourceLibrary library = open();
  EXPECT_FALSE(library.resource(ResourceId::named("FILE"), 11000));
  EXPECT_EQ(library.loadString(50), u"&English");
}

TEST_P(MalformedLibraryTest, SizesAndOffsetsPastTheEndFindNothing) {
  const std::size_t fileData = dataEntryOf(kFileTypeEntry);
  putU32(bytes, fileData + 4, 0xfffffff0);
  const std::size_t tableCounts = layout.resourceArea + tableOf(bytes, entryOffset(layout, 0, 2));
  putU16(bytes, tableCounts + 14, 0xffff);  // RCDATA: more entries than the area holds
  putU32(bytes, entryOffset(layout, 0, kFileTypeEntry), 0xfffffff0);  // the type's name
  const ResourceLibrary library = open();
  EXPECT_FALSE(library.resource(ResourceId::named("FILE"), 11000));
  EXPECT_FALSE(library.resource(kRcDataType, 10000));
  EXPECT_EQ(library.loadString(0), u"&Italiano");
}

TEST_P(MalformedLibraryTest, ATextLengthPastItsBlockEndsTheBlock) {
  // Block 1 (ids 0-15): make text 2's length run past the block.
  const std::size_t block =
      fixtures::fileOffsetOf(layout, fixtures::u32At(bytes, dataEntryOf(kStringTypeEntry)));
  const std::size_t text2 = block + 2 + 2 * 9 + 2 + 2 * 1;  // after "&Italiano" and "1"
  putU16(bytes, text2, 0xfff0);
  const ResourceLibrary library = open();
  EXPECT_EQ(library.loadString(0), u"&Italiano");
  EXPECT_EQ(library.loadString(1), u"1");
  EXPECT_TRUE(library.loadString(2).empty());
  EXPECT_TRUE(library.loadString(3).empty());
  EXPECT_EQ(library.loadString(50), u"&English");
}

TEST_P(MalformedLibraryTest, SectionsListedOutOfAddressOrderStillMap) {
  // The resource section's header swapped with the first one's.
  const std::size_t first = layout.sectionTable;
  ASSERT_NE(first, layout.resourceSectionHeader);
  std::swap_ranges(bytes.begin() + first, bytes.begin() + first + 40,
                   bytes.begin() + layout.resourceSectionHeader);
  const ResourceLibrary library = open();
  EXPECT_TRUE(library.resource(ResourceId::named("FILE"), 11000));
  EXPECT_TRUE(library.resource(kRcDataType, 10000));
  EXPECT_EQ(library.loadString(50), u"&English");
  EXPECT_EQ(library.strings().size(), 30u);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, MalformedLibraryTest,
                         testing::Values("library-pe32.dll", "library-pe32plus.dll"));

}  // namespace
