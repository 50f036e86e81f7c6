/*
 * Drives the settings actions of TPcSettings for port, internet, background picture, on-line
 * update and help, and checks what they store, show or open. A dialog test first puts a script
 * into ui.Script and then calls the action, which hands the open dialog to that script and returns
 * once the dialog is over. The test then reads the result back from settings, the store that the
 * dialogs also start from. Texts are compared with those of the translator or of the design, so
 * most checks do not depend on a fixed wording.
 */
#include "pc_settings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "TNumericEdit.h"
#include "apply_captions.h"
#include "design_texts.h"
#include "form_imposta_internet.h"
#include "form_imposta_seriale.h"
#include "link_catcher.h"
#include "maker_links.h"
#include "registry/kry_registry_data.h"
#include "scripted_ui.h"
#include "settings_folder.h"
#include "translator/translator.h"

namespace reefdesk {

namespace {

using test::TScriptedUi;

// The settings with the data module's defaults, the real language library and
// a scripted user-interface service.
class PcSettingsTest : public SettingsFolderTest {
 protected:
  // The base set-up runs first, then every value the dialogs read gets a known start. The library
  // load is asserted because later checks compare captions with translator.GetString, and those
  // comparisons mean little without a loaded library.
  void SetUp() override {
    SettingsFolderTest::SetUp();
    settings.SetStringDataList({"ProxyName=proxy.invalid", "BackGround="});
    settings.SetIntegerDataList(
        {"Port=0", "Language=0", "UseProxy=0", "Passive=0", "ProxyPort=80", "AutoDetectPort=1"});
    translator.SetDllName("Languages.dll");
    ASSERT_TRUE(translator.LoadLanguageLibrary());
  }

  template <typename Dialog>
  static Dialog& As(QDialog& dialog) {
    auto* typed = qobject_cast<Dialog*>(&dialog);
    EXPECT_NE(typed, nullptr);
    return *typed;
  }

  // Clicks 4 pixels from the left edge at half height. A check box reacts only on its indicator
  // and label, so a click in the centre of a wide one could land on empty space and do nothing.
  static void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
  }

  // Saves an 8 by 8 picture of one colour, in the format that the suffix of the name selects. With
  // a single colour, one pixel is enough to tell which picture a label shows.
  QString WritePicture(const QString& name, const QColor& colour) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = files.filePath(name);
    EXPECT_TRUE(picture.save(path));
    return path;
  }

  TKryRegistryData settings;
  TTranslator translator;
  TScriptedUi ui;
  // Built from the three members above, so it must stay declared after them: members are
  // constructed in order of declaration and destroyed in reverse.
  TPcSettings pcSettings{settings, translator, ui};
  QTemporaryDir files;
};

TEST_F(PcSettingsTest, PortDialogShowsTheListOnlyWithoutDetection) {
  // The stored port is an index from 0, so 5 shows as COM6. One press of the down key moves to
  // index 6, the value expected in the settings at the end.
  settings.SetIntData("Port", 5);
  ui.Script = [&](QDialog& dialog) {
    auto& port = As<TFormImpostaSeriale>(dialog);
    EXPECT_EQ(port.windowTitle(), translator.GetString(312));
    EXPECT_EQ(port.CheckAutoDetect->text(), translator.GetString(345));
    EXPECT_TRUE(port.CheckAutoDetect->isVisible());
    EXPECT_FALSE(port.ComboPorta->isVisible());
    EXPECT_FALSE(port.LabelCom->isVisible());
    // SetUp stores AutoDetectPort=1, so this click switches detection off and brings up the list
    // with its label.
    Click(port.CheckAutoDetect);
    EXPECT_TRUE(port.ComboPorta->isVisible());
    EXPECT_TRUE(port.LabelCom->isVisible());
    EXPECT_EQ(port.ComboPorta->currentText(), "COM6");
    port.ComboPorta->setFocus();
    QTest::keyClick(port.ComboPorta, Qt::Key_Down);
    Click(port.ButtonOk);
  };
  pcSettings.ActionSettingPortExecute();
  EXPECT_EQ(ui.DialogsRun, 1);
  EXPECT_EQ(settings.GetIntData("Port"), 6);
  EXPECT_EQ(settings.GetIntData("AutoDetectPort"), 0);
}

// The port dialog has no way to discard a choice: closing the window, Escape and Return all store,
// just as its OK button does.
TEST_F(PcSettingsTest, PortDialogStoresHoweverItIsClosed) {
  const std::vector<std::function<void(QDialog&)>> ways{
      [](QDialog& dialog) { dialog.close(); },
      [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
      [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); },
  };
  // Runs through 2, 3 and 4, so that each round expects a new value and one left by the round
  // before cannot pass.
  int port = 2;
  for (const auto& close : ways) {
    // The round before stored 1, and the list is visible only without detection.
    settings.SetIntData("AutoDetectPort", 0);
    ui.Script = [&](QDialog& dialog) {
      auto& form = As<TFormImpostaSeriale>(dialog);
      EXPECT_TRUE(form.ComboPorta->isVisible());
      form.ComboPorta->setCurrentIndex(port);
      // Detection goes on after the port was chosen. Both must be stored: the chosen index is kept
      // although the list is no longer needed.
      Click(form.CheckAutoDetect);
      close(dialog);
      EXPECT_FALSE(dialog.isVisible());
    };
    pcSettings.ActionSettingPortExecute();
    EXPECT_EQ(settings.GetIntData("Port"), port);
    EXPECT_EQ(settings.GetIntData("AutoDetectPort"), 1);
    ++port;
  }
}

// One value lies above the list and one below it. Both start on COM1, and OK then writes index 0
// over the stored value.
TEST_F(PcSettingsTest, AStoredPortOutsideTheListStartsOnTheFirst) {
  for (const int stored : {20, -1}) {
    settings.SetIntData("AutoDetectPort", 0);
    settings.SetIntData("Port", stored);
    ui.Script = [&](QDialog& dialog) {
      EXPECT_EQ(As<TFormImpostaSeriale>(dialog).ComboPorta->currentText(), "COM1");
      Click(As<TFormImpostaSeriale>(dialog).ButtonOk);
    };
    pcSettings.ActionSettingPortExecute();
    EXPECT_EQ(settings.GetIntData("Port"), 0);
  }
}

TEST_F(PcSettingsTest, InternetDialogStoresItsFourValuesOnOk) {
  ui.Script = [&](QDialog& dialog) {
    auto& form = As<TFormImpostaInternet>(dialog);
    EXPECT_FALSE(form.EditProxyHost->isVisible());
    EXPECT_FALSE(form.CheckPasvMode->isVisible());
    // UseProxy starts at 0, so the proxy fields stay hidden until this click ticks the box.
    Click(form.CheckProxy);
    EXPECT_TRUE(form.EditProxyHost->isVisible());
    EXPECT_TRUE(form.EditProxyPort->isVisible());
    EXPECT_EQ(form.EditProxyHost->text(), "proxy.invalid");
    form.EditProxyHost->selectAll();
    QTest::keyClicks(form.EditProxyHost, "cache.local");
    form.EditProxyPort->setFocus();
    // Selecting the old text first makes the typed digits replace the stored 80 instead of joining
    // it.
    form.EditProxyPort->selectAll();
    QTest::keyClicks(form.EditProxyPort, "8080");
    Click(form.ButtonOk);
  };
  pcSettings.ActionSettingInternetExecute();
  EXPECT_EQ(settings.GetIntData("UseProxy"), 1);
  EXPECT_EQ(settings.GetStringData("ProxyName"), "cache.local");
  EXPECT_EQ(settings.GetIntData("ProxyPort"), 8080);
  EXPECT_EQ(settings.GetIntData("Passive"), 0);
}

TEST_F(PcSettingsTest, InternetDialogKeepsTheHostToItsLongest) {
  ui.Script = [&](QDialog& dialog) {
    auto& form = As<TFormImpostaInternet>(dialog);
    Click(form.CheckProxy);
    form.EditProxyHost->selectAll();
    // Of the 120 characters typed, the field keeps the first 100, and that shortened host is what
    // OK stores.
    QTest::keyClicks(form.EditProxyHost, QString(120, 'h'));
    Click(form.ButtonOk);
  };
  pcSettings.ActionSettingInternetExecute();
  EXPECT_EQ(settings.GetStringData("ProxyName"), QString(100, 'h'));
}

TEST_F(PcSettingsTest, CancellingTheInternetDialogStoresNothing) {
  settings.SetIntData("UseProxy", 1);
  settings.SetIntData("Passive", 1);
  settings.SetStringData("ProxyName", "proxy.lan");
  settings.SetIntData("ProxyPort", 3128);
  // Both lists are joined into one snapshot, so a change to any value, not only to the four of
  // this dialog, shows up in the comparison.
  const QStringList before = settings.StringDataList() + settings.IntegerDataList();
  for (const bool byEscape : {false, true}) {
    ui.Script = [&](QDialog& dialog) {
      auto& form = As<TFormImpostaInternet>(dialog);
      EXPECT_TRUE(form.EditProxyHost->isVisible());
      // The script changes the host and the proxy box, so there is something to discard when the
      // dialog is left by the button or by Escape.
      QTest::keyClicks(form.EditProxyHost, "x");
      Click(form.CheckProxy);
      if (byEscape) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
      } else {
        Click(form.ButtonAnnulla);
      }
    };
    pcSettings.ActionSettingInternetExecute();
    EXPECT_EQ(settings.StringDataList() + settings.IntegerDataList(), before);
  }
}

TEST_F(PcSettingsTest, OkKeepsThePassiveFlagWhateverTheProxy) {
  // The script presses OK without touching a field, so each pair must come back as it was stored.
  // The first pair matters most: the passive flag has to survive while the proxy is off.
  for (const auto& [useProxy, passive] : {std::pair(0, 1), std::pair(1, 0), std::pair(1, 1)}) {
    settings.SetIntData("UseProxy", useProxy);
    settings.SetIntData("Passive", passive);
    ui.Script = [&](QDialog& dialog) { Click(As<TFormImpostaInternet>(dialog).ButtonOk); };
    pcSettings.ActionSettingInternetExecute();
    EXPECT_EQ(settings.GetIntData("Passive"), passive);
    EXPECT_EQ(settings.GetIntData("UseProxy"), useProxy);
  }
}

TEST_F(PcSettingsTest, ABackgroundPictureIsShownAndANonPictureKeepsTheOldOne) {
  QLabel imageBk;
  settings.SetStringData("BackGround", WritePicture("green.png", Qt::green));
  pcSettings.LoadBackgroundImage(imageBk);
  ASSERT_FALSE(imageBk.pixmap().isNull());
  EXPECT_EQ(imageBk.pixmap().toImage().pixelColor(1, 1), QColor(Qt::green));
  EXPECT_TRUE(imageBk.hasScaledContents());
  EXPECT_TRUE(ui.Messages.empty());

  // The file exists and has a picture's suffix, but its content cannot be decoded. That takes the
  // path with the error box, unlike a missing file, which is passed over silently below.
  QFile notAPicture(files.filePath("notes.jpg"));
  ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
  notAPicture.write("not a picture at all");
  notAPicture.close();
  settings.SetStringData("BackGround", notAPicture.fileName());
  pcSettings.LoadBackgroundImage(imageBk);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].text, translator.GetString(632));
  EXPECT_EQ(ui.Messages[0].caption, translator.GetString(630));
  EXPECT_FALSE(ui.Messages[0].text.isEmpty());
  EXPECT_EQ(ui.Messages[0].icon, TMessageIcon::Error);
  EXPECT_EQ(imageBk.pixmap().toImage().pixelColor(1, 1), QColor(Qt::green));

  // A file that is gone, or no name at all, does nothing.
  for (const QString& name : {files.filePath("gone.png"), QString()}) {
    settings.SetStringData("BackGround", name);
    pcSettings.LoadBackgroundImage(imageBk);
  }
  // The count is still the one from the undecodable file, so neither of the two names above added
  // a box.
  EXPECT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(imageBk.pixmap().toImage().pixelColor(1, 1), QColor(Qt::green));
}

TEST_F(PcSettingsTest, ThePictureChosenInTheDialogIsStoredAndShown) {
  const QString red = WritePicture("red.bmp", Qt::red);
  QFileDialog openPictureDialog;
  // The script finds the name field as a child widget and sends it key events, which works only
  // with Qt's own dialog and not with the platform's.
  openPictureDialog.setOption(QFileDialog::DontUseNativeDialog);
  openPictureDialog.setDirectory(files.path());
  QLabel imageBk;
  // The script captures this flag by reference, so the same script cancels in the first run and
  // types a name in the second.
  bool typeName = false;
  ui.Script = [&](QDialog& dialog) {
    if (!typeName) {
      QTest::keyClick(&dialog, Qt::Key_Escape);
      return;
    }
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    // Only the bare name is typed. The dialog completes it from the directory set above, so the
    // stored value is the full path.
    QTest::keyClicks(name, "red.bmp");
    QTest::keyClick(name, Qt::Key_Return);
  };
  pcSettings.ActionSettingImageExecute(openPictureDialog, imageBk);
  EXPECT_EQ(settings.GetStringData("BackGround"), "");
  EXPECT_TRUE(imageBk.pixmap().isNull());

  typeName = true;
  pcSettings.ActionSettingImageExecute(openPictureDialog, imageBk);
  EXPECT_EQ(settings.GetStringData("BackGround"), red);
  EXPECT_EQ(imageBk.pixmap().toImage().pixelColor(1, 1), QColor(Qt::red));
}

TEST_F(PcSettingsTest, OnLineUpdateOnlyInforms) {
  pcSettings.ActionAggiornaOnLineExecute();
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].text, translator.GetString(1085));
  EXPECT_FALSE(ui.Messages[0].text.isEmpty());
  EXPECT_EQ(ui.Messages[0].caption, "Solvanta Tank Controller");
  EXPECT_EQ(ui.Messages[0].icon, TMessageIcon::Information);
  EXPECT_EQ(ui.DialogsRun, 0);
}

TEST_F(PcSettingsTest, HelpOpensTheInstructionsOfTheInterfaceLanguage) {
  // A library of four languages: Italian, English, a third, German.
  translator.SetDllName(RESOURCE_FIXTURES_DIR "/library-pe32.dll");
  ASSERT_EQ(translator.MaxLanguages(), 4);
  // Must exist before the first help action, because it takes over http links that would otherwise
  // go to the desktop's browser.
  test::TLinkCatcher catcher({"http"});
  // Each language adds one link in turn, so the expected list is in language order. Index 2 has no
  // manual of its own and gets the English one.
  for (int language = 0; language < translator.MaxLanguages(); ++language) {
    translator.SetLinguaCorrente(language);
    pcSettings.ActionHelpOnlineExecute();
  }
  const std::vector<QUrl> expected{QUrl("http://www.solvanta.example/manuals?lang=it"),
                                   QUrl("http://www.solvanta.example/manuals?lang=en"),
                                   QUrl("http://www.solvanta.example/manuals?lang=en"),
                                   QUrl("http://www.solvanta.example/manuals?lang=de")};
  EXPECT_EQ(catcher.Opened, expected);
}

TEST_F(PcSettingsTest, DialogsCaptionEveryRowOfTheirTablesFromTheCatalogue) {
  TFormImpostaSeriale port{TCaptionTexts(nullptr)};
  TFormImpostaInternet internet(settings, TCaptionTexts(nullptr));
  const std::pair<QDialog*, const TCaptionTable*> dialogs[] = {
      {&port, &TFormImpostaSeriale::Captions()}, {&internet, &TFormImpostaInternet::Captions()}};
  for (const auto& [dialog, table] : dialogs) {
    // ApplyCaptions returns the names of rows whose object was not found, so an empty list means
    // that every row matched a widget.
    EXPECT_TRUE(ApplyCaptions(*dialog, *table, TCaptionTexts(nullptr)).isEmpty());
    for (const int number : TextNumbers(*table)) EXPECT_TRUE(HasDesignText(number)) << number;
  }
  // Without a language library the design texts show.
  EXPECT_EQ(internet.CheckProxy->text(), DesignText(336));
  EXPECT_EQ(port.windowTitle(), DesignText(312));
  EXPECT_FALSE(port.windowTitle().isEmpty());
}

TEST_F(PcSettingsTest, DialogsAreMadeInTheInterfaceLanguage) {
  // Language 1 is English here. It is set before the action runs because the dialog takes its
  // texts when it is made.
  translator.SetLinguaCorrente(1);
  ui.Script = [&](QDialog& dialog) {
    auto& form = As<TFormImpostaInternet>(dialog);
    EXPECT_EQ(form.windowTitle(), "Internet settings");
    EXPECT_EQ(form.CheckProxy->text(), "Use a proxy server");
    EXPECT_EQ(form.ButtonAnnulla->text(), "Cancel");
    Click(form.ButtonAnnulla);
  };
  pcSettings.ActionSettingInternetExecute();
  EXPECT_EQ(ui.DialogsRun, 1);
}

TEST(MakerLinks, HelpLanguageCodes) {
  // Besides the four languages, 4 and -1 check both sides of the range, where the code falls back
  // to English.
  const std::pair<int, const char*> cases[] = {{0, "it"}, {1, "en"}, {2, "en"},
                                               {3, "de"}, {4, "en"}, {-1, "en"}};
  for (const auto& [language, code] : cases) {
    EXPECT_EQ(OnlineHelpUrl(language).query(), QString("lang=") + code) << language;
  }
}

}  // namespace
}  // namespace reefdesk
