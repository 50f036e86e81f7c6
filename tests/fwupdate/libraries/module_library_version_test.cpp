// The version a module library carries, read from the library alone.
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>

#include "data_module_fixture.h"
#include "module_library_version.h"

namespace reefdesk::test {
namespace {

using ::testing::ElementsAre;

// Asks the Ethernet and SMS version functions about fixture libraries, a missing file and a file
// that is no library. 0 stands for no version in each of these cases, so the tests also look at
// the messages: a missing file stays silent, a file that cannot be loaded does not.
QString Fixture(const char* name) { return QStringLiteral(UPDATE_FIXTURES "/") + name; }

class ModuleLibraryVersionTest : public DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    Make();
  }
};

TEST_F(ModuleLibraryVersionTest, ReadsTheVersionOfEachKind) {
  EXPECT_EQ(EthernetLibraryVersion(*Module, Fixture("ethernet.dll")), 0x00010002);
  EXPECT_EQ(SmsLibraryVersion(*Module, Fixture("sms.dll")), 5);
  EXPECT_EQ(SmsLibraryVersion(*Module, Fixture("count-short.dll")), 0);
  EXPECT_EQ(EthernetLibraryVersion(*Module, Fixture("missing.dll")), 0);
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(ModuleLibraryVersionTest, AFileThatIsNoLibraryIsReportedForItsKind) {
  ASSERT_TRUE(QDir().mkpath(configFolder()));
  const QString path = configFolder() + "/UpdateKtr030#001002_F01.dll";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a library");
  file.close();
  EXPECT_EQ(EthernetLibraryVersion(*Module, path), 0);
  EXPECT_EQ(SmsLibraryVersion(*Module, path), 0);
  const TTranslator& t = *Module->Translator;
  // Both calls get the same path, so the caption and text follow the function called and not the
  // kind in the file's name.
  EXPECT_THAT(Ui.Messages, ElementsAre((t.GetString(556) + ": " + t.GetString(616)).toStdString(),
                                       (t.GetString(601) + ": " + t.GetString(719)).toStdString()));
}

}  // namespace
}  // namespace reefdesk::test
