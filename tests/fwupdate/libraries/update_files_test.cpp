// Finding update files in a folder: versions from the bare file name, the
// newest of a kind, and the order the callers rely on.
#include <gmock/gmock.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "update_files.h"

namespace reefdesk {
namespace {

using ::testing::ElementsAre;

// Checks how a version is read from a file name and which files a search returns. The version
// cases call the reading function directly, while the search tests create empty files with set
// times in a temporary folder and look them up through Find. Add therefore has to come before Find
// in a test. When only the newest file is wanted, the version decides first; the tie tests then
// fix what counts between equal versions.
struct TVersionCase {
  const char* Name;
  bool SixDigit;
  int Version;
};

class UpdateFileVersionTest : public testing::TestWithParam<TVersionCase> {};

TEST_P(UpdateFileVersionTest, ComesFromTheDigitsAfterTheFirstHash) {
  EXPECT_EQ(UpdateFileVersion(QString::fromUtf8(GetParam().Name), GetParam().SixDigit),
            GetParam().Version);
}

// Six digits are read as two groups of three, one byte each: 007005 gives 7 and 5, so 0x0705, and
// 001300 gives 1 and 300, whose low byte 0x2C makes 0x012C. A group with another character counts
// as 0 by itself, so "0x7005" still gives 5, while too few digits give 0 altogether.
INSTANTIATE_TEST_SUITE_P(
    Names, UpdateFileVersionTest,
    testing::Values(TVersionCase{"UpdateController#007005_L03.dll", true, 0x0705},
                    // The minor number wraps into its byte.
                    TVersionCase{"UpdateController#001300_L03.dll", true, 0x012C},
                    TVersionCase{"UpdateController#000000_L03.dll", true, 0},
                    TVersionCase{"UpdateKtr070_075#255255.ktr", true, 0xFFFF},
                    // Only plain digits make a number.
                    TVersionCase{"UpdateController#0x7005_L03.dll", true, 0x0005},
                    TVersionCase{"UpdateController#+07005_L03.dll", true, 0x0005},
                    TVersionCase{"UpdateKtr055#12.ktr", true, 0},
                    TVersionCase{"UpdateKtr050#012.ktr", false, 12},
                    TVersionCase{"UpdateKtr050#1 2.ktr", false, 0},
                    TVersionCase{"UpdateKtr050#9#8.ktr", false, 0},
                    TVersionCase{"UpdateKtr050.ktr", false, 0}));

// Each test gets a temporary folder of its own, so files left by one cannot turn up in another's
// search.
class FindUpdateFilesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

  // An empty file written at minute `minute` of a fixed day.
  void Add(const QString& name, int minute = 0, const QString& folder = {}) {
    const QString path = (folder.isEmpty() ? Folder.path() : folder) + "/" + name;
    QFile file(path);
    // A failed assertion leaves only this helper, and the test itself runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // Qt sets a file's time only while the file is open, so this happens before the destructor
    // closes it. Times in UTC keep the order free of the machine's time zone.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 3, 1), QTime(8, minute), Qt::UTC),
                                 QFileDevice::FileModificationTime));
  }
  QString In(const QString& name) const { return Folder.path() + "/" + name; }

  std::vector<TUpdateFile> Find(const char* pattern, bool sixDigit, bool newestOnly,
                                const QString& folder = {}) {
    std::vector<TUpdateFile> list;
    const bool found = FindUpdateFiles(&list, folder.isEmpty() ? Folder.path() : folder,
                                       QString::fromLatin1(pattern), sixDigit, newestOnly);
    // The return value must agree with the list in every search made through Find.
    EXPECT_EQ(found, !list.empty());
    return list;
  }

  QTemporaryDir Folder;
};

TEST_F(FindUpdateFilesTest, ListsMatchingFilesWithVersionsSortedByPath) {
  Add("UpdateController#007017_L03.dll");
  Add("updatecontroller#007005_L02.DLL");
  Add("UpdateController#000000_L03.dll");   // version 0
  Add("UpdateController#007005_L3.dll");    // one character short
  Add("UpdateController#007005_L033.dll");  // one too many
  Add("UpdateKTR020#007005_L03.dll");
  Add("XUpdateController#007005_L03.dll");
  // Letter case counts neither for the match nor for the order: 007005 comes before 007017
  // although its name begins with a small letter. A file of version 0 is left out, and 17 is 0x11
  // in the second version.
  EXPECT_THAT(Find(patterns::kController, true, false),
              ElementsAre(TUpdateFile{In("updatecontroller#007005_L02.DLL"), 0x0705},
                          TUpdateFile{In("UpdateController#007017_L03.dll"), 0x0711}));
}

TEST_F(FindUpdateFilesTest, TheHashIsItselfAndNotAWildcard) {
  Add("UpdateKtr050X012.ktr");
  Add("UpdateKtr050#012.ktr");
  EXPECT_THAT(Find(patterns::kPumpUnits, false, false),
              ElementsAre(TUpdateFile{In("UpdateKtr050#012.ktr"), 12}));
}

TEST_F(FindUpdateFilesTest, NewestOnlyKeepsTheHighestVersion) {
  // The dates run against the versions: 000900, the latest file, gives only 0x0084, and 001010
  // wins with 0x010A although it is the oldest.
  Add("UpdateKtr055#001002.ktr", 9);
  Add("UpdateKtr055#001010.ktr", 1);
  Add("UpdateKtr055#000900.ktr", 30);
  EXPECT_THAT(Find(patterns::kDimmerPumpsVariant0, true, true),
              ElementsAre(TUpdateFile{In("UpdateKtr055#001010.ktr"), 0x010A}));
}

struct TTieCase {
  const char* Label;
  const char* First;
  int FirstMinute;
  const char* Second;
  int SecondMinute;
  const char* Winner;
};

class UpdateFileTieTest : public FindUpdateFilesTest,
                          public testing::WithParamInterface<TTieCase> {};

// The files are added in the order of the case, so a winner in second place shows that the order
// of creation does not decide.
TEST_P(UpdateFileTieTest, EqualSixDigitVersionsGoToTheLaterFileThenToTheFirstName) {
  const TTieCase& c = GetParam();
  Add(QString::fromLatin1(c.First), c.FirstMinute);
  Add(QString::fromLatin1(c.Second), c.SecondMinute);
  const auto list = Find(patterns::kControllerKtr020, true, true);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Path, In(QString::fromLatin1(c.Winner)));
}

// The number after "_L" does not count for six digits: in the first case L01 wins over L02 by one
// minute. For names that differ only in case, "T" sorts before "t".
INSTANTIATE_TEST_SUITE_P(
    Ties, UpdateFileTieTest,
    testing::Values(TTieCase{"LaterFileWins", "UpdateKTR020#007005_L01.dll", 5,
                             "UpdateKTR020#007005_L02.dll", 4, "UpdateKTR020#007005_L01.dll"},
                    TTieCase{"LaterFileWinsAfterTheFirst", "UpdateKTR020#007005_L01.dll", 4,
                             "UpdateKTR020#007005_L02.dll", 5, "UpdateKTR020#007005_L02.dll"},
                    TTieCase{"EqualDatesFirstByName", "UpdateKTR020#007005_L02.dll", 4,
                             "UpdateKTR020#007005_L01.dll", 4, "UpdateKTR020#007005_L01.dll"},
                    // Names equal but for case meet in one order too.
                    TTieCase{"CaseOnly", "UpdateKtr020#007005_L01.dll", 4,
                             "UpdateKTR020#007005_L01.dll", 4, "UpdateKTR020#007005_L01.dll"}),
    [](const auto& test) { return std::string(test.param.Label); });

TEST_F(FindUpdateFilesTest, ThreeDigitTiesPreferANumberAfterTheUnderscore) {
  // By date alone the _L00 file of minute 50 would win. _L05 is the oldest, but its number is
  // above 0 and is compared before the date.
  Add("UpdateKtr050#012.ktr", 30);
  Add("UpdateKtr050#012_L05.ktr", 1);
  Add("UpdateKtr050#012_L00.ktr", 50);  // no number above 0: the date decides
  EXPECT_THAT(Find("UpdateKtr050#???*.ktr", false, true),
              ElementsAre(TUpdateFile{In("UpdateKtr050#012_L05.ktr"), 12}));
}

TEST_F(FindUpdateFilesTest, TheFolderNeverTakesPartInVersions) {
  // The folder's name has a hash, digits and an underscore of its own. If the path were searched,
  // its hash would come first and the version would be read from 123456.
  const QString folder = Folder.path() + "/fw_L99#123456_7";
  ASSERT_TRUE(QDir().mkpath(folder));
  Add("UpdateKtr050#012.ktr", 30, folder);
  Add("UpdateKtr050#012_L00.ktr", 10, folder);
  const auto three = Find("UpdateKtr050#???*.ktr", false, true, folder);
  ASSERT_EQ(three.size(), 1u);
  // Neither file has a number above 0 after an underscore, so the later one, of minute 30, wins.
  EXPECT_EQ(three[0].Path, folder + "/UpdateKtr050#012.ktr");
  Add("UpdateController#007005_L03.dll", 0, folder);
  const auto six = Find(patterns::kController, true, false, folder);
  ASSERT_EQ(six.size(), 1u);
  EXPECT_EQ(six[0].Version, 0x0705);
}

TEST_F(FindUpdateFilesTest, NoFolderOrNoListLeavesTheListAsItWas) {
  std::vector<TUpdateFile> list{{"kept", 1}};
  EXPECT_FALSE(FindUpdateFiles(&list, Folder.path() + "/missing",
                               QString::fromLatin1(patterns::kController), true, false));
  EXPECT_THAT(list, ElementsAre(TUpdateFile{"kept", 1}));
  EXPECT_FALSE(FindUpdateFiles(nullptr, Folder.path(), QString::fromLatin1(patterns::kController),
                               true, false));
  // A folder that exists but holds no match empties the list, the old entry included. A result of
  // false therefore does not tell whether the list was kept.
  EXPECT_FALSE(FindUpdateFiles(&list, Folder.path(), QString::fromLatin1(patterns::kController),
                               true, true));
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace reefdesk
