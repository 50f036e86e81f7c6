/*
 * Runs TKryRegistryData against real INI files in a temporary configuration folder. The tests
 * follow one cycle: programSettings builds an object with listed defaults, LoadData puts usable
 * stored values in their place, setters change the lists in memory, and destroying the object
 * writes them out. What was written is then checked through QSettings, as raw text or with a
 * second object. Scopes and reset() calls are therefore steps of the tests: values given to
 * setters can be looked for in the file only after the object is gone.
 */
#include "registry/kry_registry_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <memory>

#include "settings_folder.h"

namespace {

// Has to agree with iniPath below: the leading "Software" is dropped, and the rest becomes a
// folder and a file name.
const char* const kKey = "Software\\SolVanta\\Reefdesk";

// The program's settings and their defaults.
std::unique_ptr<TKryRegistryData> programSettings() {
  auto data = std::make_unique<TKryRegistryData>();
  data->SetKeyName(kKey);
  // Several tests count these two string and six integer lines, for example as 8 stored keys, so a
  // setting added here changes their numbers.
  data->SetStringDataList({"ProxyName=proxy.invalid", "BackGround="});
  data->SetIntegerDataList(
      {"Port=0", "Language=0", "UseProxy=0", "Passive=0", "ProxyPort=80", "AutoDetectPort=1"});
  return data;
}

class KryRegistryDataTest : public SettingsFolderTest {
 protected:
  // Spelled out by hand rather than taken from the object, so that SettingsFilePath is compared
  // with an independent value.
  QString iniPath() const { return configFolder() + "/SolVanta/Reefdesk.ini"; }

  QByteArray iniText() const {
    QFile file(iniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Returns nothing because ASSERT_TRUE can only be used in a void function. The file closes on
  // return, so the text is in place before a test loads it.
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
  // False because nothing is stored yet; the listed defaults stay readable all the same.
  EXPECT_FALSE(data->LoadData());
  EXPECT_EQ(data->GetStringData("ProxyName"), "proxy.invalid");
  EXPECT_EQ(data->GetIntData("ProxyPort"), 80);
  EXPECT_EQ(data->GetIntData("AutoDetectPort"), 1);
  data->SetIntData("Port", 4);
  EXPECT_FALSE(QFileInfo::exists(iniPath()));

  // Destruction is the step that writes the file.
  data.reset();
  ASSERT_TRUE(QFileInfo::exists(iniPath()));
  const QSettings stored(iniPath(), QSettings::IniFormat);
  // All 2 + 6 lines are stored, not just the changed Port.
  EXPECT_EQ(stored.childKeys().size(), 8);
  EXPECT_EQ(stored.value("Port").toString(), "4");
  EXPECT_EQ(stored.value("ProxyName").toString(), "proxy.invalid");
  // The raw text shows that the number is written plainly; the newlines on both sides tie the
  // match to a whole line.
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
    // QSettings reads an unquoted comma in an INI value as a list separator, so this text comes
    // back whole only if it was quoted on writing.
    data->SetStringData("BackGround", "/pictures/reef, blue.jpg");
    data->SetIntData("Language", 1);
    data->SetIntData("Port", -1);
    data->SetIntData("Extra", 7);  // a new name is appended and written
    EXPECT_EQ(data->IntegerDataList().last(), "Extra=7");
  }
  auto data = programSettings();
  // True although ProxyName is empty: a stored empty value counts as present, so the default
  // "proxy.invalid" does not return.
  EXPECT_TRUE(data->LoadData());
  EXPECT_TRUE(iniText().contains("\nProxyName=\n")) << iniText().toStdString();
  EXPECT_EQ(data->GetStringData("ProxyName"), "");
  EXPECT_EQ(data->StringDataList().first(), "ProxyName=");
  EXPECT_EQ(data->GetStringData("BackGround"), "/pictures/reef, blue.jpg");
  EXPECT_EQ(data->GetIntData("Language"), 1);
  EXPECT_EQ(data->GetIntData("Port"), -1);
  // The new object does not list Extra, so the file itself is asked.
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
    // An appended line would have made it 7.
    EXPECT_EQ(data->IntegerDataList().size(), 6);
  }
  // The stored spellings give way to the listed ones.
  const QSettings stored(iniPath(), QSettings::IniFormat);
  // On Unix, QSettings treats INI keys as case sensitive, so an old spelling left beside the new
  // one would be found here.
  EXPECT_FALSE(stored.contains("LANGUAGE"));
  EXPECT_FALSE(stored.contains("proxyname"));
  EXPECT_EQ(stored.value("Language").toString(), "3");
  EXPECT_EQ(stored.value("ProxyName").toString(), "host.invalid");
}

TEST_F(KryRegistryDataTest, ValuesOfTheWrongKindTakeTheirDefaults) {
  // Only Language is usable. "abc" and the empty text are no numbers, 99999999999 does not fit a
  // 32-bit int, and QSettings turns "one, two" into a list and @ByteArray(abc) into a byte array
  // rather than a string.
  writeIni(
      "[General]\nPort=abc\nProxyPort=99999999999\nUseProxy=\nProxyName=one, two\n"
      "BackGround=@ByteArray(abc)\nLanguage=1\n");
  auto data = programSettings();
  EXPECT_FALSE(data->LoadData());
  EXPECT_EQ(data->GetIntData("Port"), 0);
  EXPECT_EQ(data->GetIntData("ProxyPort"), 80);
  EXPECT_EQ(data->GetIntData("UseProxy"), 0);
  EXPECT_EQ(data->GetStringData("ProxyName"), "proxy.invalid");
  // The empty text is the default of BackGround, not a converted "abc".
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
  // Outer blanks are trimmed and a line without "=" is dropped, while an empty value is kept.
  data.SetStringDataList({"  Name=value \t", "no separator", "Other="});
  // A bad number keeps its name but gets 0; "5 pcs" is not cut down to 5.
  data.SetIntegerDataList({"Count=12", "Broken=twelve", "Unit=5 pcs"});
  EXPECT_EQ(data.StringDataList(), QStringList({"Name=value", "Other="}));
  EXPECT_EQ(data.IntegerDataList(), QStringList({"Count=12", "Broken=0", "Unit=0"}));
}

TEST_F(KryRegistryDataTest, EachMissingValueFiresItsEventOnceWithItsDefault) {
  writeIni("[General]\nport=3\nProxyPort=abc\nBackGround=sea.jpg\nLanguage=1\n");
  auto data = programSettings();
  QStringList strings;
  QStringList integers;
  // The default arrives by reference: it is noted first, then replaced, and the replacement
  // becomes the value read below.
  data->OnMissingStringValue = [&](TKryRegistryData& sender, const QString& name,
                                   QString& defaultValue) {
    EXPECT_EQ(&sender, data.get());
    strings << name + "=" + defaultValue;
    defaultValue = "given.invalid";
  };
  data->OnMissingIntegerValue = [&](TKryRegistryData&, const QString& name, int& defaultValue) {
    integers << name + "=" + QString::number(defaultValue);
    if (name == "ProxyPort") defaultValue = 8080;
  };
  // Values supplied by the handlers do not turn the result into success.
  EXPECT_FALSE(data->LoadData());
  EXPECT_EQ(strings, QStringList({"ProxyName=proxy.invalid"}));
  // ProxyPort holds no number: it is missing in a usable form.
  EXPECT_EQ(integers, QStringList({"UseProxy=0", "Passive=0", "ProxyPort=80", "AutoDetectPort=1"}));
  EXPECT_EQ(data->GetStringData("ProxyName"), "given.invalid");
  EXPECT_EQ(data->GetStringData("BackGround"), "sea.jpg");
  EXPECT_EQ(data->GetIntData("ProxyPort"), 8080);
  EXPECT_EQ(data->GetIntData("Port"), 3);

  // Once every value is stored, nothing is missing.
  data.reset();
  auto again = programSettings();
  again->OnMissingStringValue = [](TKryRegistryData&, const QString& name, QString&) {
    ADD_FAILURE() << name.toStdString();
  };
  again->OnMissingIntegerValue = [](TKryRegistryData&, const QString& name, int&) {
    ADD_FAILURE() << name.toStdString();
  };
  EXPECT_TRUE(again->LoadData());
  EXPECT_EQ(again->GetIntData("ProxyPort"), 8080);
}

TEST_F(KryRegistryDataTest, WithoutHandlersTheMissingValueKeepsItsListValue) {
  auto data = programSettings();
  data->SetStringData("Extra", "x");
  EXPECT_EQ(data->DoMissingStringValue("Extra"), "x");
  EXPECT_EQ(data->DoMissingStringValue("Absent"), "");
  EXPECT_EQ(data->DoMissingIntegerValue("ProxyPort"), 80);
  EXPECT_EQ(data->DoMissingIntegerValue("Absent"), 0);
}

TEST_F(KryRegistryDataTest, CountsAndDeletes) {
  // Other is in neither list, so it shows that a deletion leaves foreign keys alone.
  writeIni("[General]\nProxyName=stored.invalid\nproxyport=81\nPort=2\nOther=kept\n");
  auto data = programSettings();
  EXPECT_EQ(data->GetCount(TKryRegistryData::kStringList), 2);
  EXPECT_EQ(data->GetCount(TKryRegistryData::kIntegerList), 6);
  for (int other : {0, 3, -1}) EXPECT_EQ(data->GetCount(other), 0);

  // The rows run in order on one object, so each expectation builds on the row before. The first
  // removes a string line only: the count drops from 2 to 1, but all four keys stay stored.
  const struct {
    const char* name;
    bool integer;
    bool fromRegistry;
    int strings, integers;
    QStringList storedAfter;
  } cases[] = {
      {"proxyname", false, false, 1, 6, {"Other", "Port", "ProxyName", "proxyport"}},
      {"ProxyPort", true, true, 1, 5, {"Other", "Port", "ProxyName"}},
      {"Absent", true, true, 1, 5, {"Other", "Port", "ProxyName"}},
      {"Port", false, true, 1, 5, {"Other", "ProxyName"}},  // not a string line
      {"PORT", true, false, 1, 4, {"Other", "ProxyName"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.integer)
      data->DeleteIntegerValue(c.name, c.fromRegistry);
    else
      data->DeleteStringValue(c.name, c.fromRegistry);
    EXPECT_EQ(data->GetCount(TKryRegistryData::kStringList), c.strings);
    EXPECT_EQ(data->GetCount(TKryRegistryData::kIntegerList), c.integers);
    // Opened anew in each round while data is still alive, so a deletion has to reach the file at
    // once.
    const QSettings stored(iniPath(), QSettings::IniFormat);
    QStringList keys = stored.childKeys();
    // Sorting is by character code, which puts the lower-case "proxyport" after the capitalised
    // names.
    keys.sort();
    EXPECT_EQ(keys, c.storedAfter);
  }
  // A deleted line takes its default with it, so the answers are those for an absent name.
  EXPECT_EQ(data->GetStringData("ProxyName"), "");
  EXPECT_EQ(data->GetIntData("Port"), 0);
  EXPECT_EQ(data->IntegerDataList(),
            QStringList({"Language=0", "UseProxy=0", "Passive=0", "AutoDetectPort=1"}));
}

TEST_F(KryRegistryDataTest, DeletingFromTheRegistryCreatesNoFile) {
  auto data = programSettings();
  data->DeleteStringValue("ProxyName", true);
  data->DeleteIntegerValue("Port", true);
  EXPECT_FALSE(QFileInfo::exists(iniPath()));
  EXPECT_EQ(data->GetCount(TKryRegistryData::kStringList), 1);
  // With no file behind the key, the list line is still removed: 6 lines less Port and Language
  // leave 4.
  data->SetKeyName("");
  data->DeleteIntegerValue("Language", true);
  EXPECT_EQ(data->GetCount(TKryRegistryData::kIntegerList), 4);
}

TEST_F(KryRegistryDataTest, TheIndexedListSetterCleansItsSource) {
  const struct {
    int index;
    QStringList source;
    QStringList cleaned;  // what source becomes
    QStringList strings, integers;
  } cases[] = {
      {TKryRegistryData::kStringList,
       {" A=1 ", "no separator", "\tB=two\n"},
       {"A=1", "B=two"},
       {"A=1", "B=two"},
       {"Port=0"}},
      {TKryRegistryData::kIntegerList,
       {"X=5", "Y=five", "", "Z=7 pcs"},
       {"X=5", "Y=five", "Z=7 pcs"},
       {"Name=n"},
       {"X=5", "Y=0", "Z=0"}},
      {3, {"Q=1", "junk"}, {"Q=1"}, {"Name=n"}, {"Port=0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    TKryRegistryData data;
    data.SetStringDataList({"Name=n"});
    data.SetIntegerDataList({"Port=0"});
    QStringList source = c.source;
    // The list is changed in place. "Y=five" stays as it is in source and becomes "Y=0" only in
    // the object; with index 3 source is cleaned, but neither list takes it.
    data.SetStringList(c.index, source);
    EXPECT_EQ(source, c.cleaned);
    EXPECT_EQ(data.StringDataList(), c.strings);
    EXPECT_EQ(data.IntegerDataList(), c.integers);
  }
}

TEST_F(KryRegistryDataTest, AKeyThatNamesNoFileReadsAndWritesNothing) {
  auto data = programSettings();
  data->SetKeyName("");
  EXPECT_FALSE(data->LoadData());
  EXPECT_FALSE(data->SaveData());
  EXPECT_EQ(data->GetIntData("ProxyPort"), 80);
  // The write on destruction must also leave nothing behind.
  data.reset();
  EXPECT_TRUE(QDir(configFolder()).isEmpty());
}

}  // namespace
