// The controller update library as the data module reads it: counts, names,
// images and the library's lifetime, over libraries built from resource
// scripts as PE32 and PE32+ files.
#include <gmock/gmock.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <string>

#include "data_module_fixture.h"
#include "update_library_release.h"

namespace reefdesk::test {
namespace {

using ::testing::ElementsAre;

// Loads update libraries built as test fixtures and checks what the data module takes from them:
// counts, language names and deciphered images. A test sets a path and then either loads the
// library outright or asks for a value or an image, which loads it on demand. The module holds one
// library at a time; setting another path, a failed stream read or an explicit unload lets it go,
// while images already handed out stay valid. Failures show as zero, an empty name, no value or
// false.
const QString kLongName =
    QStringLiteral("Lingua dal nome lunghissimo che supera di molto i sessantatre caratteri");

QString Fixture(const char* name) { return QStringLiteral(UPDATE_FIXTURES "/") + name; }

// Leaves out the 4-byte header in front of the text. The image must have at least those 4 bytes.
std::string Text(const std::vector<std::uint8_t>& image) {
  return {image.begin() + 4, image.end()};
}

class UpdateLibraryTest : public DataModuleTest {
 protected:
  // Each test starts with a module that has been given no library path.
  void SetUp() override {
    DataModuleTest::SetUp();
    Make();
  }
  THydroDataModule& M() { return *Module; }
};

class ControllerLibraryTest : public UpdateLibraryTest,
                              public testing::WithParamInterface<const char*> {};

TEST_P(ControllerLibraryTest, ReadsCountsAndNamesCutTo63Characters) {
  M().SetUpdateLibraryPath(Fixture(GetParam()));
  ASSERT_TRUE(M().LoadUpdateLibrary());
  EXPECT_EQ(M().FUpdateLanguageCount, 3);
  EXPECT_EQ(M().FUpdateFirmwareCount, 2);
  EXPECT_EQ(M().GetUpdateFirmwareCount(), 2);
  EXPECT_EQ(M().GetUpdateCompatibilityValue(), 0);
  EXPECT_EQ(M().GetUpdateLanguageName(0), "English");
  EXPECT_EQ(M().GetUpdateLanguageName(1), QStringLiteral("Français"));
  // The name is longer than 63 characters, and just its first 63 are kept.
  EXPECT_EQ(M().GetUpdateLanguageName(2), kLongName.left(63));
  // Indexes on either side of 0 to 2 give an empty name, not an error.
  EXPECT_EQ(M().GetUpdateLanguageName(-1), "");
  EXPECT_EQ(M().GetUpdateLanguageName(3), "");
}

TEST_P(ControllerLibraryTest, DeciphersImagesIntoBuffersThatOutliveTheLibrary) {
  M().SetUpdateLibraryPath(Fixture(GetParam()));
  // LoadUpdateLibrary is not called first: asking for an image opens the library at the path that
  // was set.
  std::optional<std::vector<std::uint8_t>> english = M().LoadEncryptedUpdateImage(11000);
  std::optional<std::vector<std::uint8_t>> firmware = M().LoadEncryptedUpdateImage(21000);
  ASSERT_TRUE(english && firmware);
  M().UnloadUpdateLibrary();
  EXPECT_FALSE(M().FUpdateLibrary.has_value());
  // Read after the library is gone: the buffers are the images' own.
  EXPECT_THAT(Text(*english), testing::HasSubstr("\"English\"; //#"));
  // The 54 characters are the mark, 52 hex digits and the carriage return that ends the first
  // line.
  EXPECT_EQ(Text(*firmware).substr(0, 54),
            ">454E435259505445445F4543555F46494C4520562E30322E3030\r");
  // The first two header bytes are the text length, low byte first: 0x10 and 0x27 would give
  // 10000, for an image of 10004 bytes. Two bytes hold at most 65535.
  const std::uint32_t length = (*english)[0] | (*english)[1] << 8;
  EXPECT_EQ(length, english->size() - 4);
}

INSTANTIATE_TEST_SUITE_P(Formats, ControllerLibraryTest,
                         testing::Values("controller.dll", "controller-pe32plus.dll"));

struct TVariant {
  const char* File;
  int LanguageCount;
  int FirmwareCount;
  int Compatibility;
  // Kept apart from LanguageCount, because a count that cannot be used is still reported while the
  // list of names stays empty.
  int Names;
};

class LibraryVariantTest : public UpdateLibraryTest,
                           public testing::WithParamInterface<TVariant> {};

TEST_P(LibraryVariantTest, ReadsWhatTheLibraryHolds) {
  const TVariant& v = GetParam();
  M().SetUpdateLibraryPath(Fixture(v.File));
  ASSERT_TRUE(M().LoadUpdateLibrary());
  EXPECT_EQ(M().FUpdateLanguageCount, v.LanguageCount);
  EXPECT_EQ(M().GetUpdateFirmwareCount(), v.FirmwareCount);
  EXPECT_EQ(M().GetUpdateCompatibilityValue(), v.Compatibility);
  // The list must exist even when it is empty, which tells a library that was read from one that
  // was not.
  ASSERT_TRUE(M().FUpdateLanguageNames);
  EXPECT_EQ(M().FUpdateLanguageNames->size(), v.Names);
  if (v.Names > 0) {
    EXPECT_EQ(M().GetUpdateLanguageName(0), "English");
  }
}

// The usual library gives 3, 2, 0 and 3, and a row departs from that only where its file does. The
// counts -1 and 70000 come back as they were stored, with no names; the short one reads as 0.
INSTANTIATE_TEST_SUITE_P(Variants, LibraryVariantTest,
                         testing::Values(TVariant{"firmware-count-1.dll", 3, 1, 0, 3},
                                         TVariant{"compatibility-1.dll", 3, 2, 1, 3},
                                         // Counts no library can hold name no language.
                                         TVariant{"count-negative.dll", -1, 2, 0, 0},
                                         TVariant{"count-huge.dll", 70000, 2, 0, 0},
                                         // Under 4 bytes is no count at all.
                                         TVariant{"count-short.dll", 0, 2, 0, 0},
                                         TVariant{"italian.dll", 3, 2, 0, 3},
                                         TVariant{"neutral.dll", 3, 2, 0, 3}));

TEST_F(UpdateLibraryTest, AFileThatIsNoLibraryDoesNotLoad) {
  const QString text = configFolder() + "/not-a-library.dll";
  // Opening a file for writing does not create its folder.
  ASSERT_TRUE(QDir().mkpath(configFolder()));
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The text starts with the two letters that open a real library file, so a look at those alone
  // would not turn it away.
  file.write("MZ but nothing more");
  file.close();
  // Three failures with one outcome: a file of the wrong kind, a file that does not exist and an
  // empty path.
  for (const QString& path : {text, Fixture("missing.dll"), QString()}) {
    M().SetUpdateLibraryPath(path);
    EXPECT_FALSE(M().LoadUpdateLibrary()) << path.toStdString();
    EXPECT_EQ(M().GetUpdateFirmwareCount(), 0);
    EXPECT_EQ(M().GetUpdateCompatibilityValue(), 0);
    EXPECT_FALSE(M().LoadEncryptedUpdateImage(11000).has_value());
    EXPECT_FALSE(M().FUpdateLibrary.has_value());
  }
}

TEST_F(UpdateLibraryTest, TheSamePathKeepsTheLibraryAnotherUnloadsIt) {
  M().SetUpdateLibraryPath(Fixture("controller.dll"));
  ASSERT_TRUE(M().LoadUpdateLibrary());
  {
    // The inner block ends this watch before the next begins, so each sees only the path change
    // made under it.
    TUpdateLibraryReleaseWatch watch([] {});
    M().SetUpdateLibraryPath(Fixture("controller.dll"));
    EXPECT_FALSE(watch.Seen());
    EXPECT_EQ(M().FUpdateLanguageCount, 3);
  }
  TUpdateLibraryReleaseWatch watch([] {});
  M().SetUpdateLibraryPath(Fixture("compatibility-1.dll"));
  EXPECT_TRUE(watch.Seen());
  // The old counts and names go as soon as the path changes, before anything is read from the new
  // library.
  EXPECT_EQ(M().FUpdateLanguageCount, 0);
  EXPECT_FALSE(M().FUpdateLanguageNames);
  EXPECT_EQ(M().GetUpdateCompatibilityValue(), 1);  // loads the new one
}

TEST_F(UpdateLibraryTest, ImagesMissingOrShorterThanAHeaderAreNone) {
  M().SetUpdateLibraryPath(Fixture("short-image.dll"));
  EXPECT_FALSE(M().LoadEncryptedUpdateImage(11000).has_value());
  EXPECT_FALSE(M().LoadEncryptedUpdateImage(11005).has_value());
  // Resource numbers are 16 bits wide, so -1 and 70000 fit none. Cut to 16 bits, 70000 would
  // become 4464 and could name some other resource.
  EXPECT_FALSE(M().LoadEncryptedUpdateImage(-1).has_value());
  EXPECT_FALSE(M().LoadEncryptedUpdateImage(70000).has_value());
  // Another image of the same library loads, so the refusals above concern the images and not the
  // file.
  EXPECT_TRUE(M().LoadEncryptedUpdateImage(11001).has_value());
}

TEST_F(UpdateLibraryTest, AStreamImageIsDecipheredFromItsStart) {
  M().SetUpdateLibraryPath(Fixture("controller.dll"));
  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  // This leaves the position past the start and old bytes in the buffer. The image has to replace
  // them from byte 0, without its header, and leave the position at 0 for the reader.
  stream.write("old content that is longer than nothing");
  ASSERT_TRUE(M().LoadUpdateImageStream(22000, &stream));
  EXPECT_EQ(stream.pos(), 0);
  EXPECT_TRUE(
      stream.data().startsWith(">454E435259505445445F4543555F46494C4520562E30322E3030\r\n:"));
  EXPECT_FALSE(M().LoadUpdateImageStream(22000, nullptr));
}

TEST_F(UpdateLibraryTest, AFailedStreamReadReleasesTheLibraryButKeepsItsPath) {
  M().SetUpdateLibraryPath(Fixture("no-boot-updater.dll"));
  ASSERT_TRUE(M().LoadUpdateLibrary());
  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  TUpdateLibraryReleaseWatch watch([] {});
  EXPECT_FALSE(M().LoadUpdateImageStream(22000, &stream));
  EXPECT_TRUE(watch.Seen());
  EXPECT_FALSE(M().FUpdateLibrary.has_value());
  EXPECT_EQ(M().FUpdateLibraryPath, Fixture("no-boot-updater.dll"));
  // The next service opens it again from the same path.
  EXPECT_TRUE(M().LoadUpdateImageStream(21000, &stream));
  EXPECT_TRUE(M().FUpdateLibrary.has_value());
}

}  // namespace
}  // namespace reefdesk::test
