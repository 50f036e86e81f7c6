// Rewriting one resource of a copy of the fixtures: the new resource reads
// back, every other resource keeps its bytes, and a file that cannot be
// rewritten is left exactly as it was.
#include "peresources/resource_update.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "fixture_bytes.h"
#include "peresources/resource_library.h"

namespace {

using peresources::kRcDataType;
using peresources::kStringTableType;
using peresources::ResourceId;
using peresources::ResourceLibrary;
using peresources::UpdateError;

using Bytes = std::vector<std::uint8_t>;

std::array<std::u16string, 16> blockTexts(const ResourceLibrary& library, std::uint32_t block) {
  std::array<std::u16string, 16> texts;
  for (std::uint32_t i = 0; i < 16; ++i) texts[i] = library.loadString((block - 1) * 16 + i);
  return texts;
}

class ResourceUpdateTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("resource-update-" + std::to_string(::getpid()) + "-" + GetParam());
    std::filesystem::create_directories(folder);
    path = folder / "library.dll";
    original = fixtures::readFixture(GetParam());
    write(original);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void write(const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  Bytes contents() const {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
  }
  ResourceLibrary reopen() const {
    auto opened = ResourceLibrary::openAsData(path);
    EXPECT_EQ(opened.error, peresources::OpenError::None);
    return std::move(*opened.library);
  }

  std::filesystem::path folder;
  std::filesystem::path path;
  Bytes original;
};

TEST_P(ResourceUpdateTest, TheReplacedBlockReadsBackAndEveryOtherResourceKeepsItsBytes) {
  const ResourceLibrary before = reopen();
  const auto originalStrings = before.strings();

  // Block 4 holds ids 48 to 63: the last Italian texts and the first English ones.
  auto texts = blockTexts(before, 4);
  texts[1] = u"Fine nuova, più lunga di prima";
  texts[15] = std::u16string(254, u'x');
  const Bytes block = peresources::encodeStringBlock(texts);
  ASSERT_EQ(peresources::replaceResource(path, kStringTableType, 4, 1033, block),
            UpdateError::None);

  const ResourceLibrary after = reopen();
  EXPECT_EQ(after.loadString(49), u"Fine nuova, più lunga di prima");
  EXPECT_EQ(after.loadString(63), std::u16string(254, u'x'));
  EXPECT_EQ(after.loadString(48), u"Penultimo");
  EXPECT_EQ(after.loadString(50), u"&English");
  for (const auto& entry : originalStrings) {
    if (entry.id == 49) continue;
    EXPECT_EQ(after.loadString(entry.id), entry.text) << "id " << entry.id;
  }
  // Named and numbered resources of other types, and both languages of one.
  const auto bytesOf = [](const ResourceLibrary& library, const ResourceId& type,
                          const ResourceId& name) {
    const auto found = library.resource(type, name);
    return found ? Bytes(found->begin(), found->end()) : Bytes{0xEE};
  };
  for (const auto& [type, name] : {std::pair{ResourceId(kRcDataType), ResourceId(10000)},
                                   {ResourceId(kRcDataType), ResourceId::named("Header")},
                                   {ResourceId(kRcDataType), ResourceId(20000)},
                                   {ResourceId::named("FILE"), ResourceId(11000)}}) {
    EXPECT_EQ(bytesOf(after, type, name), bytesOf(before, type, name));
  }
}

TEST_P(ResourceUpdateTest, AnAbsentBlockOrLanguageIsAdded) {
  // Block 2 (ids 16 to 31) is absent; block 1 exists only in language 0x0410.
  std::array<std::u16string, 16> texts;
  texts[4] = u"Nuovo";
  ASSERT_EQ(peresources::replaceResource(path, kStringTableType, 2, 1033,
                                         peresources::encodeStringBlock(texts)),
            UpdateError::None);
  texts = blockTexts(reopen(), 1);
  texts[6] = u"Connesso";
  ASSERT_EQ(peresources::replaceResource(path, kStringTableType, 1, 1033,
                                         peresources::encodeStringBlock(texts)),
            UpdateError::None);

  const ResourceLibrary after = reopen();
  EXPECT_EQ(after.loadString(20), u"Nuovo");
  EXPECT_EQ(after.loadString(6), u"Connesso");  // the language 1033 is preferred
  EXPECT_EQ(after.loadString(0), u"&Italiano");
  EXPECT_EQ(after.loadString(199), u"Ende");
}

TEST_P(ResourceUpdateTest, AFileThatCannotBeRewrittenIsLeftAsItWas) {
  const Bytes block = peresources::encodeStringBlock({});
  const fixtures::Layout layout = fixtures::layoutOf(original);
  struct Case {
    const char* name;
    Bytes file;
    UpdateError error;
  };
  Bytes damaged = original;
  fixtures::putU16(damaged, layout.resourceArea + 14, 0xffff);  // a root count past the area
  Bytes trailing = original;
  trailing.insert(trailing.end(), 16, 0xAB);  // bytes after the resource section
  Bytes overlapped = original;  // the second section stored inside the resource section
  fixtures::putU32(overlapped, layout.sectionTable + 40 + 20,
                   fixtures::u32At(original, layout.resourceSectionHeader + 20) + 0x200);
  const Case cases[] = {
      {"damaged directory", damaged, UpdateError::DamagedResources},
      {"a section inside the resources", overlapped, UpdateError::ResourcesNotLast},
      {"bytes after the resources", trailing, UpdateError::ResourcesNotLast},
      {"no library", Bytes(300, 'x'), UpdateError::CannotOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.file);
    EXPECT_EQ(peresources::replaceResource(path, kStringTableType, 4, 1033, block), c.error);
    EXPECT_EQ(contents(), c.file);
    EXPECT_FALSE(std::filesystem::exists(folder / "library.dll.update"));
  }
  std::filesystem::remove(path);
  EXPECT_EQ(peresources::replaceResource(path, kStringTableType, 4, 1033, block),
            UpdateError::CannotOpen);
}

// Libraries the fuzzer found a rewrite of which read differently: one whose
// section table lists a section without stored bytes at a file offset inside
// the resources, which a shorter rewrite left past the end of the file; one
// whose string names are out of order and list a block twice, which a sorted
// rebuild merged; one that lists the rewritten block itself twice. The
// rewrite holds the new block and every other text.
TEST(ResourceRewriteTest, AFileTheReaderAcceptsIsRewrittenIntoOneThatReadsTheSame) {
  for (const char* name : {"resource-rewrite-unreadable.bin", "rewrite-names-out-of-order.bin",
                           "rewrite-block-listed-twice.bin"}) {
    SCOPED_TRACE(name);
    const Bytes original = fixtures::readFixture(name);
    const auto before = ResourceLibrary::fromBytes(original);
    ASSERT_TRUE(before.library);
    std::array<std::u16string, 16> texts;
    texts[3] = u"rewritten";
    auto rewritten = peresources::withResourceReplaced(original, kStringTableType, 4, 1033,
                                                       peresources::encodeStringBlock(texts));
    ASSERT_TRUE(std::holds_alternative<Bytes>(rewritten))
        << peresources::describe(std::get<UpdateError>(rewritten));
    const auto after = ResourceLibrary::fromBytes(std::get<Bytes>(std::move(rewritten)));
    ASSERT_EQ(after.error, peresources::OpenError::None);
    auto expected = before.library->strings();
    std::erase_if(expected, [](const auto& entry) { return entry.id / 16 == 3; });  // block 4
    expected.push_back({51, u"rewritten"});
    std::sort(expected.begin(), expected.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
    EXPECT_EQ(after.library->strings(), expected);
  }
}

TEST_P(ResourceUpdateTest, ARewriteTheCheckRefusesLeavesTheFileAsItWas) {
  std::array<std::u16string, 16> texts;
  texts[1] = u"Nuovo";
  std::vector<std::u16string> seen;
  const auto refuse = [&seen](const ResourceLibrary& rewritten) {
    seen.push_back(rewritten.loadString(49));
    return false;
  };
  EXPECT_EQ(peresources::replaceResource(path, kStringTableType, 4, 1033,
                                         peresources::encodeStringBlock(texts), refuse),
            UpdateError::Unsound);
  EXPECT_EQ(seen, std::vector<std::u16string>{u"Nuovo"});  // the check saw the rewrite
  EXPECT_EQ(contents(), original);
  EXPECT_FALSE(std::filesystem::exists(folder / "library.dll.update"));
}

TEST(StringBlockTest, EachTextIsItsLengthAndItsCodeUnits) {
  std::array<std::u16string, 16> texts;
  texts[0] = u"A";
  texts[15] = u"Я";
  Bytes expected = {1, 0, 'A', 0};
  for (int i = 1; i < 15; ++i) expected.insert(expected.end(), {0, 0});
  expected.insert(expected.end(), {1, 0, 0x2F, 0x04});
  EXPECT_EQ(peresources::encodeStringBlock(texts), expected);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, ResourceUpdateTest,
                         testing::Values("library-pe32.dll", "library-pe32plus.dll"));

}  // namespace
