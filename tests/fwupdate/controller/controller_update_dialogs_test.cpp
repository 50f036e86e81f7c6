// The two choice dialogs of the controller update, offscreen with real
// clicks: the firmware choice by the libraries it is given, and the emergency
// choice of a unit's model by its page code.
#include <gmock/gmock.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "controller_update.h"
#include "form_scelta_controller.h"
#include "form_selezione_firmware.h"
#include "hydro_data_module.h"
#include "scripted_ui.h"
#include "settings_folder.h"
#include "update_exits.h"

namespace reefdesk::test {
namespace {

// Drives the two choice dialogs with real mouse clicks and checks what they hand back: the path of
// an update library, or the model number of a controller. The fixture creates empty library files
// whose names carry the versions, and a data module for the translated texts. The firmware tests
// follow the selection as the buttons and the list change. The emergency test passes a page code
// in and reads the chosen model back through the same variable, then turns it into a file name
// pattern.
class ControllerUpdateDialogs : public SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    Module = std::make_unique<THydroDataModule>(Ui);
  }
  // The files stay empty because the version is taken from the name. The result keeps the order of
  // the names, so a caller that lists the oldest first finds the newest at the end.
  std::vector<TUpdateFile> Libraries(const QStringList& names) {
    std::vector<TUpdateFile> libraries;
    for (const QString& name : names) {
      QFile file(Folder.filePath(name));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      libraries.push_back({file.fileName(), UpdateFileVersion(name, true)});
    }
    return libraries;
  }
  template <typename T>
  T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QLatin1String(name));
    // A check that goes on, since the fatal kind cannot be used in a function that returns a
    // value.
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // On the button's mark: a radio button takes clicks on its mark and text only.
  void Choose(QWidget& dialog, const char* name) {
    auto* button = Child<QRadioButton>(dialog, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  }
  // The files were made during the test, so the date shown beside each version is today's, in the
  // short form of the current locale.
  QString DateText() {
    return Module->Translator->GetString(377) + " " +
           QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
  }

  QTemporaryDir Folder;
  TScriptedUi Ui;
  std::unique_ptr<THydroDataModule> Module;
};

TEST_F(ControllerUpdateDialogs, TheNewestLibraryIsOfferedAndEarlierOnesNewestFirst) {
  const auto libraries =
      Libraries({"UpdateController#007015_L02.dll", "UpdateController#007016_L03.dll",
                 "UpdateController#007017_L03.dll"});
  TFormSelezioneFirmware dialog(*Module->Translator, libraries);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // The digits 007017 are read as 7 and 17, without their leading zeros.
  EXPECT_EQ(Child<QLabel>(dialog, "LabelVersione")->text(), "7.17 L03  " + DateText());
  auto* earlier = Child<QListWidget>(dialog, "ListBoxPrecedenti");
  ASSERT_EQ(earlier->count(), 2);
  EXPECT_EQ(earlier->item(0)->text(), "7.16 L03  " + DateText());
  EXPECT_EQ(earlier->item(1)->text(), "7.15 L02  " + DateText());
  EXPECT_FALSE(earlier->isEnabled());
  // A widget counts as invisible until its window is shown, so this check means something only
  // after show().
  EXPECT_FALSE(Child<QRadioButton>(dialog, "CheckAltriFiles")->isVisible());
  EXPECT_EQ(dialog.GetSelectedLibrary(), libraries[2].Path);

  // "Versione precedente": the list opens on its first row, the newest earlier.
  Choose(dialog, "CheckPrecedente");
  EXPECT_TRUE(earlier->isEnabled());
  EXPECT_FALSE(Child<QLabel>(dialog, "LabelVersione")->isEnabled());
  EXPECT_EQ(dialog.GetSelectedLibrary(), libraries[1].Path);
  // The list runs against the order of the libraries: row 0 is libraries[1] and row 1 is
  // libraries[0].
  earlier->setCurrentRow(1);
  EXPECT_EQ(dialog.GetSelectedLibrary(), libraries[0].Path);

  Choose(dialog, "CheckUltimaVer");
  EXPECT_FALSE(earlier->isEnabled());
  // Going back to the newest also drops the chosen row, so an earlier version does not stay marked
  // in the disabled list.
  EXPECT_EQ(earlier->currentRow(), -1);
  EXPECT_EQ(dialog.GetSelectedLibrary(), libraries[2].Path);
}

TEST_F(ControllerUpdateDialogs, WithOneLibraryNoEarlierVersionCanBeChosen) {
  const auto libraries = Libraries({"UpdateController#007017_L03.dll"});
  TFormSelezioneFirmware dialog(*Module->Translator, libraries);
  dialog.show();
  EXPECT_FALSE(Child<QRadioButton>(dialog, "CheckPrecedente")->isEnabled());
  EXPECT_FALSE(Child<QListWidget>(dialog, "ListBoxPrecedenti")->isEnabled());
  EXPECT_EQ(dialog.GetSelectedLibrary(), libraries[0].Path);
}

TEST_F(ControllerUpdateDialogs, TheEmergencyChoiceShowsOnlyItsPageAndGivesTheButtonsValue) {
  struct TCase {
    const char* Button;
    int Result;
    int Value;
    // Null for the button that closes the dialog without a choice; the value is then not checked.
    const char* Pattern;
  };
  const TCase cases[] = {
      {"ButtonKTR010", TFormSceltaController::kResultYes, 256, "UpdateController#??????_L??.dll"},
      {"ButtonKTR020", TFormSceltaController::kResultNo, 0x0120, "UpdateKTR020#??????_L??.dll"},
      {"Button1", QDialog::Rejected, 0, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Button);
    // Goes in as the page code, 0 for the first page, and comes out as the model of the button
    // that was clicked.
    int choice = 0;
    TFormSceltaController dialog(*Module, &choice);
    auto* pages = Child<QTabWidget>(dialog, "PageControlProdotti");
    EXPECT_TRUE(pages->isTabVisible(0));
    EXPECT_FALSE(pages->isTabVisible(1));
    EXPECT_FALSE(pages->isTabVisible(2));
    EXPECT_EQ(pages->currentIndex(), 0);
    dialog.show();
    // The click is handled before mouseClick returns, so the result can be read at once without
    // running the dialog's own event loop.
    QTest::mouseClick(Child<QPushButton>(dialog, c.Button), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), c.Result);
    if (c.Pattern == nullptr) continue;
    EXPECT_EQ(choice, c.Value);
    const auto pattern = PatternForChosenModel(choice);
    ASSERT_TRUE(pattern.has_value());
    // Compares the characters, since the two pointers need not be the same.
    EXPECT_STREQ(*pattern, c.Pattern);
  }
  // A page code outside the two the update uses prepares nothing.
  int choice = 5;
  TFormSceltaController other(*Module, &choice);
  // The constructor alone changes the 5 to 1; this dialog is neither shown nor clicked.
  EXPECT_EQ(choice, 1);
  // A model without an update file gives no pattern, while 0x0130 has one although no button above
  // returns it.
  EXPECT_FALSE(PatternForChosenModel(0x0150).has_value());
  EXPECT_STREQ(*PatternForChosenModel(0x0130), "UpdateKTR025#??????_L??.dll");
}

}  // namespace
}  // namespace reefdesk::test
