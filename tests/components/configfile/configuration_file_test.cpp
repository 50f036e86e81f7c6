/*
 * Checks saving and loading configuration files on a real file system, in a temporary folder made
 * for each test. A successful save must leave a file only its owner can read, and a failed one
 * must leave the old content untouched. The folder listing is compared as well, so a forgotten
 * temporary file fails the test. Write failures are provoked in three ways: a process-wide file
 * size limit, a folder without write permission, and a path that runs through a plain file.
 */
#include "components/configfile/configuration_file.h"

#include "tests/components/cipher/cipher_fixtures.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

namespace {

unsigned Mode(const QString& path) {
  struct stat status {};
  EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
  // The mask drops the file type and keeps the permission bits together with set-user-ID,
  // set-group-ID and sticky, so an unexpected special bit would show too.
  return status.st_mode & 07777;
}

// Random bytes do not deflate, so the saved file stays about as long as the text. Repetitive text
// could shrink below the size limit, and the save would then succeed.
QByteArray IncompressibleText(qsizetype size) {
  QRandomGenerator generator(20240611);
  QByteArray text(size, Qt::Uninitialized);
  for (char& byte : text) byte = static_cast<char>(generator.bounded(256));
  return text;
}

class ConfigurationFile : public ::testing::Test {
 protected:
  QString path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }
  QStringList entries() const {
    // Hidden entries are listed too, since a temporary file may have a name starting with a dot.
    return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir folder_;
  const QByteArray text_ = CipherFixture("plain-text.bin");
};

TEST_F(ConfigurationFile, WrittenFileReadsBackAndOnlyItsOwnerMayReadIt) {
  ASSERT_EQ(WriteConfigurationFile(path("new.rdc"), text_), ConfigurationStatus::Ok);
  EXPECT_EQ(Mode(path("new.rdc")), 0600u);
  const ConfigurationText read = ReadConfigurationFile(path("new.rdc"));
  EXPECT_EQ(read.status, ConfigurationStatus::Ok);
  EXPECT_EQ(read.text, text_);
  EXPECT_EQ(entries(), QStringList{"new.rdc"});
}

TEST_F(ConfigurationFile, ReplacedFileLosesWiderPermissions) {
  WriteRaw(path("old.rdc"), "old content");
  // The mode is set explicitly, so the starting point does not depend on the umask of the test
  // run.
  ASSERT_EQ(chmod(QFile::encodeName(path("old.rdc")).constData(), 0644), 0);

  ASSERT_EQ(WriteConfigurationFile(path("old.rdc"), text_), ConfigurationStatus::Ok);
  EXPECT_EQ(Mode(path("old.rdc")), 0600u);
  EXPECT_EQ(ReadConfigurationFile(path("old.rdc")).text, text_);
}

TEST_F(ConfigurationFile, GoldenFileReadsToItsText) {
  const ConfigurationText read = ReadConfigurationFile(CipherFixturePath("golden-chain.rdc"));
  EXPECT_EQ(read.status, ConfigurationStatus::Ok);
  EXPECT_EQ(read.text, text_);
}

TEST_F(ConfigurationFile, UnreadableFilesGiveTheirStatus) {
  ASSERT_TRUE(QDir(folder_.path()).mkdir("folder.rdc"));
  EXPECT_EQ(ReadConfigurationFile(path("missing.rdc")).status, ConfigurationStatus::NotFound);
  // A folder exists but cannot be read as a file, so it must give ReadFailed and not NotFound.
  EXPECT_EQ(ReadConfigurationFile(path("folder.rdc")).status, ConfigurationStatus::ReadFailed);
  const ConfigurationText empty = ReadConfigurationFile(CipherFixturePath("empty.rdc"));
  EXPECT_EQ(empty.status, ConfigurationStatus::DecipherFailed);
  EXPECT_EQ(empty.cipherResult, KryCrypt::Result::BadTag);
}

TEST_F(ConfigurationFile, WriteProtectedFileIsNotReplaced) {
  WriteRaw(path("kept.rdc"), "old content");
  // The folder itself stays writable. On POSIX, renaming a new file over this one would succeed
  // whatever its own mode is, so the refusal has to come from looking at the target first.
  ASSERT_EQ(chmod(QFile::encodeName(path("kept.rdc")).constData(), 0444), 0);

  EXPECT_EQ(WriteConfigurationFile(path("kept.rdc"), text_), ConfigurationStatus::ReadOnlyTarget);
  EXPECT_EQ(ReadAll(path("kept.rdc")), "old content");
  EXPECT_EQ(entries(), QStringList{"kept.rdc"});
}

// Limits the size of any file this process writes; a write beyond it fails
// with EFBIG. Root is bound by it too, unlike by permission bits.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. Ignoring it before the limit drops lets the write
    // return an error instead.
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without privileges.
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  // Undoes the steps in reverse: the old limit returns while the signal is still ignored, and the
  // handler follows.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedSignal_);
  }
  // A copy would restore the saved limit and handler a second time, possibly while another guard
  // is still meant to be active.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*savedSignal_)(int) = nullptr;
};

TEST_F(ConfigurationFile, SaveThatFailsWhileWritingKeepsTheOldFile) {
  ASSERT_EQ(WriteConfigurationFile(path("config.rdc"), text_), ConfigurationStatus::Ok);
  const QByteArray old = ReadAll(path("config.rdc"));

  ConfigurationStatus status;
  {
    // The 256 KiB of random text cannot fit in 64 KiB. The inner scope lifts the limit before the
    // checks, so it does not affect anything the test framework writes.
    const FileSizeLimit limit(64 * 1024);
    status = WriteConfigurationFile(path("config.rdc"), IncompressibleText(256 * 1024));
  }
  EXPECT_EQ(status, ConfigurationStatus::WriteFailed);
  EXPECT_EQ(ReadAll(path("config.rdc")), old);
  EXPECT_EQ(entries(), QStringList{"config.rdc"});
}

TEST_F(ConfigurationFile, SaveIntoAReadOnlyFolderKeepsTheOldFile) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "permission bits do not stop root from writing; "
                    "SaveThatFailsWhileWritingKeepsTheOldFile covers a failed save";
  }
  ASSERT_EQ(WriteConfigurationFile(path("config.rdc"), text_), ConfigurationStatus::Ok);
  const QByteArray old = ReadAll(path("config.rdc"));
  // Mode 0555 forbids new entries in the folder, while config.rdc, saved with mode 0600, could
  // still be written in place. WriteFailed therefore shows that a save needs to create something
  // beside the old file.
  ASSERT_EQ(chmod(QFile::encodeName(folder_.path()).constData(), 0555), 0);

  const ConfigurationStatus status = WriteConfigurationFile(path("config.rdc"), "new text");
  // The mode is restored before the checks, as the temporary folder could not be emptied and
  // removed without write permission.
  chmod(QFile::encodeName(folder_.path()).constData(), 0755);
  EXPECT_EQ(status, ConfigurationStatus::WriteFailed);
  EXPECT_EQ(ReadAll(path("config.rdc")), old);
  EXPECT_EQ(entries(), QStringList{"config.rdc"});
}

TEST_F(ConfigurationFile, SaveUnderAFileUsedAsAFolderFails) {
  WriteRaw(path("not-a-folder"), "plain file");
  EXPECT_EQ(WriteConfigurationFile(path("not-a-folder") + "/config.rdc", text_),
            ConfigurationStatus::WriteFailed);
  EXPECT_EQ(ReadAll(path("not-a-folder")), "plain file");
  EXPECT_EQ(entries(), QStringList{"not-a-folder"});
}

}  // namespace
