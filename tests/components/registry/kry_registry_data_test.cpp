#include "registry/kry_registry_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <memory>

#include "settings_folder.h"

namespace {

const char* const kKey = "Software\\SolVanta\\Reefdesk";

// The program's settings and their defaults.
std::unique_ptr<TKryRegistryData> programSettings() {
  auto data = std::make_unique<TKryRegistryData>();
  data->SetKeyName(kKey);
  data->SetStringDataList({"ProxyName=proxy.invalid", "BackGround="});
  data->SetIntegerDataList(
      {"Port=0", "Language=0", "UseProxy=0", "Passive=0", "ProxyPort=80", "AutoDetectPort=1"});
  return data;
}

class KryRegistryDataTest : public SettingsFolderTest {
 protected:
  QString iniPath() const { return configFolder() + "/SolVanta/Reefdesk.ini"; }

  QByteArray iniText() const {
    QFile file(iniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  void writeIni(const QByteArray& text) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(iniPath()).path()));
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
};

TEST_F(KryRegistryDataTest, FirstRunReadsDefaultsAndWritesOnlyWhenDestroyed) {
  auto data = programSettings();
  EXPECT_EQ(data->SettingsFilePath(), iniPath());
  EXPECT_FALSE(data->LoadData());
  EXPECT_EQ(data->GetStringData("ProxyName"), "proxy.invalid");
  EXPECT_EQ(data->GetIntData("ProxyPort"), 80);
  EXPECT_EQ(data->GetIntData("AutoDetectPort"), 1);
  data->SetIntData("Port", 4);
  EXPECT_FALSE(QFileInfo::exists(iniPath()));

  data.reset();
  ASSERT_TRUE(QFileInfo::exists(iniPath()));
  const QSettings stored(iniPath(), QSettings::IniFormat);
  EXPECT_EQ(stored.childKeys().size(), 8);
  EXPECT_EQ(stored.value("Port").toString(), "4");
  EXPECT_EQ(stored.value("ProxyName").toString(), "proxy.invalid");
  EXPECT_TRUE(iniText().contains("\nPort=4\n")) << iniText().toStdString();

  auto again = programSettings();
  EXPECT_TRUE(again->LoadData());
  EXPECT_EQ(again->GetIntData("Port"), 4);
}

TEST_F(KryRegistryDataTest, ChangesRoundTripAndEmptyValuesStayEmpty) {
  {
    auto data = programSettings();
    data->LoadData();
    data->SetStringData("ProxyName", "");  // the user cleared the proxy host
    data->SetStringData("BackGround", "/pictures/reef, blue.jpg");
    data->SetIntData("Language", 1);
    data->SetIntData("Port", -1);
    data->SetIntData("Extra", 7);  // a new name is appended and written
    EXPECT_EQ(data->IntegerDataList().last(), "Extra=7");
  }
  auto data = programSettings();
  EXPECT_TRUE(data->LoadData());
  EXPECT_TRUE(iniText().contains("\nProxyName=\n")) << iniText().toStdString();
  EXPECT_EQ(data->GetStringData("ProxyName"), "");
  EXPECT_EQ(data->StringDataList().first(), "ProxyName=");
  EXPECT_EQ(data->GetStringData("BackGround"), "/pictures/reef, blue.jpg");
  EXPECT_EQ(data->GetIntData("Language"), 1);
  EXPECT_EQ(data->GetIntData("Port"), -1);
  EXPECT_EQ(QSettings(iniPath(), QSettings::IniFormat).value("Extra").toString(), "7");
}

TEST_F(KryRegistryDataTest, NamesMatchWithoutRegardToCase) {
  writeIni("[General]\nLANGUAGE=2\nproxyname=host.invalid\n");
  {
    auto data = programSettings();
    data->LoadData();
    EXPECT_EQ(data->GetIntData("language"), 2);
    EXPECT_EQ(data->GetStringData("PROXYNAME"), "host.invalid");
    data->SetIntData("language", 3);  // changes the listed "Language"
    EXPECT_EQ(data->IntegerDataList().size(), 6);
  }
  // The stored spellings give way to the listed ones.
  const QSettings stored(iniPath(), QSettings::IniFormat);
  EXPECT_FALSE(stored.contains("LANGUAGE"));
  EXPECT_FALSE(stored.contains("proxyname"));
  EXPECT_EQ(stored.value("Language").toString(), "3");
  EXPECT_EQ(stored.value("ProxyName").toString(), "host.invalid");
}

TEST_F(KryRegistryDataTest, ValuesOfTheWrongKindTakeTheirDefaults) {
  writeIni(
      "[General]\nPort=abc\nProxyPort=99999999999\nUseProxy=\nProxyName=one, two\n"
      "BackGround=@ByteArray(abc)\nLanguage=1\n");
  auto data = programSettings();
  EXPECT_FALSE(data->LoadData());
  EXPECT_EQ(data->GetIntData("Port"), 0);
  EXPECT_EQ(data->GetIntData("ProxyPort"), 80);
  EXPECT_EQ(data->GetIntData("UseProxy"), 0);
  EXPECT_EQ(data->GetStringData("ProxyName"), "proxy.invalid");
  EXPECT_EQ(data->GetStringData("BackGround"), "");
  EXPECT_EQ(data->GetIntData("Language"), 1);
}

TEST_F(KryRegistryDataTest, AbsentNamesReadAsEmptyAndZero) {
  auto data = programSettings();
  EXPECT_EQ(data->GetStringData("Nothing"), "");
  EXPECT_EQ(data->GetIntData("Nothing"), 0);
}

TEST_F(KryRegistryDataTest, ListsAreCleanedWhenSet) {
  TKryRegistryData data;
  data.SetStringDataList({"  Name=value \t", "no separator", "Other="});
  data.SetIntegerDataList({"Count=12", "Broken=twelve", "Unit=5 pcs"});
  EXPECT_EQ(data.StringDataList(), QStringList({"Name=value", "Other="}));
  EXPECT_EQ(data.IntegerDataList(), QStringList({"Count=12", "Broken=0", "Unit=0"}));
}

TEST_F(KryRegistryDataTest, AKeyThatNamesNoFileReadsAndWritesNothing) {
  auto data = programSettings();
  data->SetKeyName("");
  EXPECT_FALSE(data->LoadData());
  EXPECT_FALSE(data->SaveData());
  EXPECT_EQ(data->GetIntData("ProxyPort"), 80);
  data.reset();
  EXPECT_TRUE(QDir(configFolder()).isEmpty());
}

}  // namespace
