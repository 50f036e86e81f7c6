// The configuration file of the whole system through the real chain (XML,
// zlib, enciphered container): a round trip over the fake bus, files that
// must change nothing on the units, and saves that must keep the old file.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>

#include "components/configfile/configuration_file.h"
#include "document_fixture.h"
#include "tests/components/cipher/cipher_fixtures.h"

namespace reefdesk::test {
namespace {

class DocumentFile : public ::testing::Test, public TSmallSystem {
 protected:
  std::string Path(const char* name) const { return Folder.filePath(name).toStdString(); }

  // The folder and its contents are removed with the test object, so no test sees files of
  // another.
  QTemporaryDir Folder;
};

TEST_F(DocumentFile, SavedSystemLoadsBackIntoItsUnits) {
  const std::string path = Path("system.rdc");
  ASSERT_TRUE(List.SaveToFile(path));
  EXPECT_EQ(List.GetFileName(), path);
  const QFileInfo saved(QString::fromStdString(path));
  EXPECT_TRUE(saved.permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner));
  // The mask leaves the group and other bits, none of which may be set: the file belongs to its
  // owner alone.
  EXPECT_EQ(saved.permissions() &
                (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
  EXPECT_TRUE(ReadAll(saved.filePath()).startsWith("ENCRYPTED_FILE_V_01.01"));

  // Gives the units other contents, so that the values checked below can only come from the file.
  ChangeEverything();
  List.SetNeverSaved(true);
  ASSERT_TRUE(List.CheckSystemComposition(path));
  ASSERT_TRUE(List.LoadFromFile(path));
  EXPECT_EQ(List.GetFileName(), path);
  // The value is kept in tenths, low byte first: 0x00FD is 253, the 25.3 of the saved cell.
  EXPECT_EQ(UnitMemory(1, 5), (Bytes{0xFD, 0x00}));
  EXPECT_EQ(UnitMemory(1, 7), (Bytes{1, 2, 3}));
  // Two records of six bytes, a name of four characters and a 16-bit number, low byte first. 0x2C
  // 0x01 is 300, and the short name "Po" is filled up with zeros.
  EXPECT_EQ(UnitMemory(1, 9), (Bytes{'L', 'u', 'c', 'e', 0x2C, 0x01, 'P', 'o', 0, 0, 5, 0}));
  // Units 2 and 3 hold different bytes, so contents swapped between them would show.
  EXPECT_EQ(UnitMemory(2, 3), (Bytes{20, 21, 22, 23}));
  EXPECT_EQ(UnitMemory(3, 3), (Bytes{30, 31, 32, 33}));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(DocumentFile, EmptyNameSavesUnderTheRememberedOne) {
  // No name has been remembered yet, so there is nothing to save under.
  EXPECT_FALSE(List.SaveToFile(""));
  ASSERT_TRUE(List.SaveToFile(Path("first.rdc")));
  ChangeEverything();
  ASSERT_TRUE(List.SaveToFile(""));
  EXPECT_EQ(List.GetFileName(), Path("first.rdc"));
  ASSERT_TRUE(List.LoadFromFile(Path("first.rdc")));
  // The 99 comes from ChangeEverything. Had the second save not replaced the file, loading would
  // have brought back 1, 2, 3.
  EXPECT_EQ(UnitMemory(1, 7), (Bytes{1, 99, 3}));
}

TEST_F(DocumentFile, BadFilesGiveTheirResultAndChangeNothing) {
  // Files made apart from the program (scripts/make-container-fixture.py).
  const struct {
    const char* fixture;  // none: no file at all
    ConfigurationStatus status;
    // Also Ok when deciphering was never reached, as for the missing file, and when the damage
    // lies in what was deciphered.
    KryCrypt::Result cipher;
    // Most rows share one error code, so the file status and the cipher result are what tell the
    // causes apart.
    TMsComponentErrorCode error;
  } cases[] = {
      {nullptr, ConfigurationStatus::NotFound, KryCrypt::Result::Ok, mceFileNotFound},
      {"empty.rdc", ConfigurationStatus::DecipherFailed, KryCrypt::Result::BadTag, mceFileNotFound},
      {"wrong-tag.rdc", ConfigurationStatus::DecipherFailed, KryCrypt::Result::BadTag,
       mceFileNotFound},
      {"garbage-payload.rdc", ConfigurationStatus::Corrupt, KryCrypt::Result::Ok, mceFileNotFound},
      {"not-zlib.rdc", ConfigurationStatus::Corrupt, KryCrypt::Result::Ok, mceFileNotFound},
      {"truncated-zlib.rdc", ConfigurationStatus::Corrupt, KryCrypt::Result::Ok, mceFileNotFound},
      {"zip-bomb.rdc", ConfigurationStatus::TooLarge, KryCrypt::Result::Ok, mceFileNotFound},
      // A sound file whose text is XML, but not a device list.
      {"golden-chain.rdc", ConfigurationStatus::Ok, KryCrypt::Result::Ok, mceFileContent},
  };
  ChangeEverything();
  // A name set beforehand, to show that a failed load or check does not replace it.
  List.SetFileName(Path("remembered.rdc"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture != nullptr ? c.fixture : "missing");
    const std::string path =
        c.fixture != nullptr ? CipherFixturePath(c.fixture).toStdString() : Path("missing.rdc");
    // Runs each file through the load and then the composition check, which must fail alike and
    // report exactly one error.
    for (int check = 0; check < 2; ++check) {
      Errors.clear();
      EXPECT_FALSE(check == 0 ? List.LoadFromFile(path) : List.CheckSystemComposition(path));
      EXPECT_EQ(List.GetFileStatus(), c.status);
      EXPECT_EQ(List.GetFileCipherResult(), c.cipher);
      EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"KryDataList", c.error, 0}}));
    }
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(List.GetFileName(), Path("remembered.rdc"));
  }
  EXPECT_EQ(UnitMemory(1, 7), (Bytes{1, 99, 3}));
}

// Text that is no finite number fails as file content, while a finite number the item cannot hold
// fails in the transformation. 4294967296 is 2^32, whose low 32 bits are zero: cut down to 32 bits
// it would pass for a plain 0.
TEST_F(DocumentFile, CellsThatAreNoFiniteNumberInRangeFailTheLoadAndReachNoUnit) {
  const QString saved = QString::fromStdString(Path("system.rdc"));
  ASSERT_TRUE(List.SaveToFile(saved.toStdString()));
  const ConfigurationText read = ReadConfigurationFile(saved);
  ASSERT_EQ(read.status, ConfigurationStatus::Ok);
  const struct {
    const char* cell;  // the cell as saved
    const char* text;  // what the file holds instead
    std::string sender;
    TMsComponentErrorCode error;
    const char* write;  // the request that would write the item
  } cases[] = {
      {"<Cell>25.3</Cell>", "nan", "Temperatura", mceFileContent, "SetData(5,"},
      {"<Cell>25.3</Cell>", "inf", "Temperatura", mceFileContent, "SetData(5,"},
      {"<Cell>25.3</Cell>", "-inf", "Temperatura", mceFileContent, "SetData(5,"},
      {"<Cell>25.3</Cell>", "1e300", "Temperatura", mceTransformation, "SetData(5,"},
      {"<Cell>2</Cell>", "NaN", "Livelli", mceFileContent, "SetVector(7,"},
      {"<Cell>2</Cell>", "1e300", "Livelli", mceTransformation, "SetVector(7,"},
      {"<Cell>2</Cell>", "4294967296", "Livelli", mceTransformation, "SetVector(7,"},
      {"<Cell>300</Cell>", "1e300", "Canali", mceTransformation, "SetVector(9,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + " -> " + c.text);
    // Starts again from the sound text, so that each case holds one bad cell and nothing else.
    QByteArray text = read.text;
    const qsizetype at = text.indexOf(c.cell);
    ASSERT_GE(at, 0);
    text.replace(at, qsizetype(std::strlen(c.cell)),
                 QByteArray("<Cell>") + c.text + QByteArray("</Cell>"));
    const QString changed = QString::fromStdString(Path("changed.rdc"));
    // Written through the real chain, so the container is sound and the failure can come from the
    // cell alone.
    ASSERT_EQ(WriteConfigurationFile(changed, text), ConfigurationStatus::Ok);

    ChangeEverything();
    Errors.clear();
    EXPECT_FALSE(List.LoadFromFile(changed.toStdString()));
    EXPECT_EQ(Errors, (std::vector<TRecordedError>{{c.sender, c.error, 0}}));
    // Items earlier in the file may already have been written. What must not appear is a request
    // that starts like the one for the failing item.
    for (const std::string& write : Writes()) EXPECT_NE(write.rfind(c.write, 0), 0u) << write;
    // The first item of the file fails before anything goes to a unit.
    if (c.sender == "Temperatura") {
      EXPECT_TRUE(Writes().empty());
      EXPECT_EQ(UnitMemory(1, 5), (Bytes{0xB5, 0xFF}));  // -7.5, as ChangeEverything left it
    }
  }
}

TEST_F(DocumentFile, FailedSaveKeepsTheOldFile) {
  const QString path = QString::fromStdString(Path("kept.rdc"));
  ASSERT_TRUE(List.SaveToFile(path.toStdString()));
  const QByteArray old = ReadAll(path);
  ChangeEverything();

  // A write-protected file is refused before anything is written.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
  EXPECT_FALSE(List.SaveToFile(path.toStdString()));
  EXPECT_EQ(List.GetFileStatus(), ConfigurationStatus::ReadOnlyTarget);
  EXPECT_EQ(ReadAll(path), old);
  // Gives the write permission back, so that the next failure is due to the document and not to
  // the file.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

  // A document that cannot be made leaves the file alone as well.
  Controller->SetSelectedDevice(0);
  // A record that is not loaded has no values to save, so the document cannot be made.
  Levels->GetInstance(0)->Loaded = false;
  EXPECT_FALSE(List.SaveToFile(path.toStdString()));
  EXPECT_EQ(ReadAll(path), old);

  // So does a folder that cannot be written into.
  Levels->GetInstance(0)->Loaded = true;
  // A plain file stands where the path needs a folder, so the save fails whatever rights the user
  // running the test has.
  WriteRaw(QString::fromStdString(Path("not-a-folder")), "plain file");
  EXPECT_FALSE(List.SaveToFile(Path("not-a-folder") + "/kept.rdc"));
  EXPECT_EQ(List.GetFileStatus(), ConfigurationStatus::WriteFailed);
  // The remembered name is still that of the last save that succeeded.
  EXPECT_EQ(List.GetFileName(), path.toStdString());
  // Hidden files are listed too, so a temporary file left by a failed save would show up.
  EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"kept.rdc", "not-a-folder"}));
}

TEST_F(DocumentFile, SingleDeviceFileHoldsItsDocument) {
  EXPECT_FALSE(Power->SaveToFile("", true));
  const std::string path = Path("power.rdc");
  ASSERT_TRUE(Power->SaveToFile(path, true));
  // Reads the text back without loading it, so the document itself is checked and no unit is
  // touched.
  const ConfigurationText read = ReadConfigurationFile(QString::fromStdString(path));
  ASSERT_EQ(read.status, ConfigurationStatus::Ok);
  EXPECT_TRUE(read.text.contains("<Device Name=\"Power\" Model=\"20\" mu=\"ecu\">"));
  EXPECT_TRUE(read.text.contains("ID=\"1003\""));
}

}  // namespace
}  // namespace reefdesk::test
