// The language tables written over a recording bus: the bytes and runs each
// table sends, what stops a table before anything is sent, the choice
// dialogs driven by keys and clicks, and a programming stopped by a table
// past the controller's 16-bit addresses.
#include <gmock/gmock.h>

#include <QListWidget>
#include <QTemporaryDir>
#include <memory>

#include "controller_languages.h"
#include "fake_bus.h"
#include "form_aggiorna.h"
#include "form_prog_lingue.h"
#include "form_seleziona_lingua.h"
#include "hydro_data_module.h"
#include "language_rig.h"
#include "scripted_ui.h"
#include "settings_folder.h"

namespace reefdesk::test {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

// Runs table writes, whole language programmings and the choice dialogs against a fake bus and a
// scripted user interface. The fixture loads the fake bus library, sets up one controller and
// connects before it builds the language object, and each test then compares the bus log, the
// controller's memory and the recorded messages. Tests of a programming or a dialog must set
// Ui.Script before the dialog runs, because the script acts as the user while it is shown. Image
// builds the length and text that the writer takes.
std::vector<std::uint8_t> Image(const std::string& text) {
  std::vector<std::uint8_t> image;
  image.reserve(4 + text.size());
  for (int i = 0; i < 4; ++i) image.push_back(static_cast<std::uint8_t>(text.size() >> (8 * i)));
  for (const char c : text) image.push_back(static_cast<std::uint8_t>(c));
  return image;
}

const std::string kEnglish =
    "//\xA7 \"1\"\r\n//CHARSET \"0\"\r\n\"English\" //#\r\n\"Yes\" //#\r\n"
    "\"No\" //#\r\n";
const std::string kFrench =
    "//\xA7 \"2\"\r\n//CHARSET \"1\"\r\n\"Fran\xE7"
    "ais\" //#\r\n"
    "\"Oui\" //#\r\n\"Non\" //#\r\n";

// Bus and Controller are plain pointers to objects that the fixture does not own, so they must not
// be used once TearDown has released Module.
class LanguageWriterTest : public SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    Module = std::make_unique<THydroDataModule>(Ui);
    Module->SetSleeper(std::make_unique<TRecordingSleeper>(Sleeps));
    Module->KryMsConnection->SetLibraryDirectory(FAKE_BUS_GOOD_DIR);
    ASSERT_TRUE(Module->KryMsConnection->LoadDll());
    // The cast holds only because the library loaded from the fake bus folder supplies a TFakeBus,
    // and the object is fetched after LoadDll for that reason.
    Bus = static_cast<TFakeBus*>(Module->KryMsConnection->MsBusComObject());
    TFakeUnit& controller = Bus->AddUnit(1, 256, 0);
    Controller = &controller;
    // Item 5 receives the table bytes, item 7 holds the active language, and the element count of
    // item 8 limits how many languages fit. Item 7 starts at 255, so a test can see that it was
    // written.
    controller.Item(5) = TFakeItem::Vector(4096, 1);
    controller.Item(6) = TFakeItem::Single(2);
    controller.Item(7) = TFakeItem::Single(1);
    controller.Item(7).Memory = {255};
    controller.Item(8) = TFakeItem::Vector(4, 2);
    controller.Item(9) = TFakeItem::Vector(4, 1);
    controller.Item(36) = TFakeItem::Vector(4, 1);
    controller.Item(55) = TFakeItem::Single(2);
    ASSERT_TRUE(Module->KryMsConnection->ConnectToBus());
    ASSERT_TRUE(Module->Master->Connect());
    Languages = std::make_unique<TControllerLanguages>(*Module, Folder.path());
    // Clearing the log last keeps the traffic of connecting out of what the tests compare.
    Bus->ClearLog();
  }
  void TearDown() override {
    // Languages was built on *Module, so it has to go first.
    Languages.reset();
    Module.reset();
  }

  // Picks the table writes out of the log in the order they were sent. The comma in the prefix
  // matters: without it, writes to item 55 would match too.
  std::vector<std::string> LanguageWrites() {
    std::vector<std::string> writes;
    for (const std::string& call : Bus->CallTexts())
      if (call.rfind("SetVector(5,", 0) == 0) writes.push_back(call);
    return writes;
  }
  // Copies a stretch of item 5; first + count must stay within its 4096 bytes, as nothing checks
  // the range.
  std::vector<std::uint8_t> Memory(int first, int count) {
    const auto& memory = Controller->Items[5].Memory;
    return {memory.begin() + first, memory.begin() + first + count};
  }
  // Gives the number of bytes written, or 0 when the table was refused or a write failed. CharSet
  // and Identifier are filled from the text on the way.
  int Write(const std::string& text, int address, TUpdateProgressWindow* window = nullptr) {
    return Languages->WriteLanguageTable(Module->Master, Image(text), address, window, CharSet,
                                         Identifier);
  }

  QTemporaryDir Folder;
  TScriptedUi Ui;
  std::vector<std::chrono::milliseconds> Sleeps;
  std::unique_ptr<THydroDataModule> Module;
  TFakeBus* Bus = nullptr;
  TFakeUnit* Controller = nullptr;
  std::unique_ptr<TControllerLanguages> Languages;
  // Both start at -1, so a character set of 0 read from a text differs from one that was never
  // set.
  int CharSet = -1;
  int Identifier = -1;
};

TEST_F(LanguageWriterTest, EnglishYesNoGoesOutAsTheTablesBytes) {
  EXPECT_EQ(Write(kEnglish, 0), 21);
  EXPECT_THAT(LanguageWrites(), ElementsAre("SetVector(5,21,0,21)"));
  const std::string expected(
      "\x00\x08\x00\x10\x00\x13\x00\x15"
      "English\0YesNo",
      21);
  EXPECT_EQ(Memory(0, 21), std::vector<std::uint8_t>(expected.begin(), expected.end()));
  EXPECT_EQ(Languages->FLanguageStringCount, 3);
  EXPECT_EQ(Identifier, 1);
  EXPECT_EQ(CharSet, 0);
  // A table that goes out in one run leaves one pause.
  EXPECT_THAT(Sleeps, ElementsAre(10ms));

  // The next table starts where this one ends, its bytes as read.
  EXPECT_EQ(Write(kFrench, 21), 23);
  EXPECT_THAT(LanguageWrites(), ElementsAre("SetVector(5,21,0,21)", "SetVector(5,23,21,23)"));
  EXPECT_EQ(Memory(0x1D, 9),
            (std::vector<std::uint8_t>{'F', 'r', 'a', 'n', 0xE7, 'a', 'i', 's', 0}));
  EXPECT_EQ(Identifier, 2);
  EXPECT_EQ(CharSet, 1);
}

TEST_F(LanguageWriterTest, ALongTableGoesInRunsOf32WithItsPercent) {
  std::string text = "\"Name\" //#\n";
  for (int i = 0; i < 10; ++i) text += "\"abcde\" //#\n";  // 2 x 12 + 5 + 50 = 79 bytes
  TRecordingPercents window;
  EXPECT_EQ(Write(text, 44, &window), 79);
  // The third number is the start address and the second the run's length: 44 + 32 = 76, 76 + 32 =
  // 108, and 79 - 64 = 15 bytes remain.
  EXPECT_THAT(LanguageWrites(), ElementsAre("SetVector(5,32,44,32)", "SetVector(5,32,76,32)",
                                            "SetVector(5,15,108,15)"));
  // The percent counts the bytes sent so far and is rounded down: 3200 / 79 gives 40 and 6400 / 79
  // gives 81.
  EXPECT_THAT(window.Percents, ElementsAre(40, 81, 100));
  EXPECT_EQ(Memory(44, 2), (std::vector<std::uint8_t>{0x00, 44 + 24}));
}

TEST_F(LanguageWriterTest, NothingIsSentForATableThatCannotBeWritten) {
  // 0xFFF0 + 21 is 65541. The strings are counted before the layout is refused, so the count is 3
  // although nothing goes out.
  EXPECT_EQ(Write(kEnglish, 0xFFF0), 0);  // would end past 0xFFFF
  EXPECT_EQ(Languages->FLanguageStringCount, 3);
  // Without the //# mark "English" is no string, yet the identifier line is still read.
  EXPECT_EQ(Write("\"English\"\n//\xA7 \"4\"\n", 0), 0);  // no string line
  EXPECT_EQ(Languages->FLanguageStringCount, 0);
  EXPECT_EQ(Identifier, 4);
  EXPECT_TRUE(LanguageWrites().empty());
  EXPECT_TRUE(Sleeps.empty());
}

TEST_F(LanguageWriterTest, AFailedWriteGivesZero) {
  // A rejected write gives the same 0 as a table that was never sent, so the return value alone
  // does not tell the two apart.
  Bus->FailNext("SetVector", krymsbus::mbeRequestRejected);
  EXPECT_EQ(Write(kEnglish, 0), 0);
}

TEST_F(LanguageWriterTest, ATablePastTheAddressesStopsTheRunBeforeAnyByteIsWritten) {
  Module->SetUpdateLibraryPath(UpdateFixture("huge-text.dll"));
  ASSERT_TRUE(Module->LoadUpdateLibrary());
  // The script checks the first two languages, the most a controller of kind 0 accepts.
  Ui.Script = [](QDialog& dialog) {
    ToggleLanguages(dialog, {0, 1});
    ClickOk(dialog);
  };
  TFormAggiorna window(*Module);
  EXPECT_FALSE(Languages->ProgramLanguages(1, false, window));
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Module->Translator->GetString(55));
  EXPECT_EQ(Ui.Messages[0].caption, Module->Translator->GetString(17));
  // Item 7 now holds 1, the first argument of ProgramLanguages, and no longer the 255 from SetUp.
  EXPECT_TRUE(LanguageWrites().empty());
  // Nothing was written: the active language is put back and stored.
  EXPECT_EQ(Controller->Items[7].Memory, std::vector<std::uint8_t>{1});
  EXPECT_THAT(Bus->CallTexts(), testing::Contains("StoreChanges()"));
  // This failure gives up the library path and leaves refresh mode 2, unlike a controller table
  // that is too small, which keeps the library and leaves mode 1.
  EXPECT_EQ(Module->FUpdateLibraryPath, "");
  EXPECT_EQ(Module->FRefreshMode, 2);
  EXPECT_EQ(Ui.Cursors.back(), TScreenCursor::Default);
}

TEST_F(LanguageWriterTest, AControllerTableTooSmallForTheChoiceKeepsTheLibrary) {
  // Item 8 shrinks to one element after SetUp has connected, so the Master connects again to meet
  // the new size.
  Controller->Items[8] = TFakeItem::Vector(1, 2);
  ASSERT_TRUE(Module->Master->Connect());
  Module->SetUpdateLibraryPath(UpdateFixture("controller.dll"));
  ASSERT_TRUE(Module->LoadUpdateLibrary());
  Ui.Script = [](QDialog& dialog) {
    ToggleLanguages(dialog, {0, 1});
    ClickOk(dialog);
  };
  TFormAggiorna window(*Module);
  EXPECT_FALSE(Languages->ProgramLanguages(0, false, window));
  ASSERT_EQ(Ui.Messages.size(), 1u);
  // The message names the one language that fits, although two were checked.
  EXPECT_EQ(Ui.Messages[0].text, Module->Translator->GetComposedString(53, "1"));
  EXPECT_TRUE(LanguageWrites().empty());
  EXPECT_TRUE(Module->FUpdateLibrary.has_value());
  EXPECT_EQ(Module->FRefreshMode, 1);
  EXPECT_EQ(Controller->Items[7].Memory, std::vector<std::uint8_t>{0});
}

TEST_F(LanguageWriterTest, ALibraryWithoutLanguagesIsRefused) {
  for (const char* library : {"count-negative.dll", "count-huge.dll", "count-short.dll"}) {
    // Messages pile up in Ui, so each library starts from an empty list for the count of one to
    // hold.
    Ui.Messages.clear();
    Module->SetUpdateLibraryPath(UpdateFixture(library));
    TFormAggiorna window(*Module);
    EXPECT_FALSE(Languages->ProgramLanguages(0, false, window)) << library;
    // The refusal comes before the choice dialog is opened.
    EXPECT_EQ(Ui.DialogsRun, 0) << library;
    ASSERT_EQ(Ui.Messages.size(), 1u) << library;
    EXPECT_EQ(Ui.Messages[0].text, Module->Translator->GetString(52)) << library;
    EXPECT_EQ(Module->FUpdateLibraryPath, "") << library;
  }
}

class LanguageDialogTest : public LanguageWriterTest {};

TEST_F(LanguageDialogTest, TheBasicControllerTakesBackAThirdCheckAndNeedsOne) {
  TFormProgLingue dialog(Ui, *Module->Translator, 0);
  for (const char* name : {"English", "Deutsch", "Italiano"}) dialog.AddLanguage(name, false);
  Ui.Script = [](QDialog& shown) {
    ToggleLanguages(shown, {0, 1, 2});
    // The third check is undone at once, which leaves rows 0 and 1.
    EXPECT_THAT(static_cast<TFormProgLingue&>(shown).CheckedLanguages(), ElementsAre(0, 1));
    ToggleLanguages(shown, {0, 1});
    ClickOk(shown);  // none checked: the dialog stays
    EXPECT_TRUE(shown.isVisible());
    ToggleLanguages(shown, {2});
    ClickOk(shown);
    EXPECT_FALSE(shown.isVisible());
  };
  EXPECT_EQ(Ui.RunModal(dialog), QDialog::Accepted);
  // The whole script leaves a single message, so the undone check and the refused OK do not each
  // show one.
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Module->Translator->GetString(323));
  EXPECT_EQ(Ui.Messages[0].caption, Module->Translator->GetString(19));
  EXPECT_THAT(dialog.CheckedLanguages(), ElementsAre(2));
}

TEST_F(LanguageDialogTest, LaterControllersTakeAnyNumberButNone) {
  TFormProgLingue dialog(Ui, *Module->Translator, 0x2);
  // The languages start out checked here, so the first round of toggling leaves none and the
  // second checks all three again.
  for (const char* name : {"English", "Deutsch", "Italiano"}) dialog.AddLanguage(name, true);
  Ui.Script = [](QDialog& shown) {
    ToggleLanguages(shown, {0, 1, 2});
    QTest::keyClick(&shown, Qt::Key_Escape);  // none checked: it stays, silently
    EXPECT_TRUE(shown.isVisible());
    ToggleLanguages(shown, {0, 1, 2});
    ClickOk(shown);
  };
  Ui.RunModal(dialog);
  EXPECT_TRUE(Ui.Messages.empty());
  EXPECT_THAT(dialog.CheckedLanguages(), ElementsAre(0, 1, 2));
}

TEST_F(LanguageDialogTest, TheActiveLanguageStartsAtTheEarlierOneAndADoubleClickChooses) {
  // The active name is matched without regard to case; a name that is not in the list selects row
  // 0.
  TFormSelezionaLingua dialog(*Module->Translator, {"English", "Deutsch"}, "deutsch");
  EXPECT_EQ(dialog.SelectedIndex(), 1);
  TFormSelezionaLingua other(*Module->Translator, {"English", "Deutsch"}, "Italiano");
  EXPECT_EQ(other.SelectedIndex(), 0);
  Ui.Script = [](QDialog& shown) {
    auto* list = shown.findChild<QListWidget*>("ListBoxLingua");
    const QRect row = list->visualItemRect(list->item(0));
    // A Qt item view takes a double click only on the item last pressed, so a plain click goes
    // first. Both go to the viewport, whose coordinates visualItemRect uses.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
  };
  EXPECT_EQ(Ui.RunModal(other), QDialog::Accepted);
  EXPECT_EQ(other.SelectedIndex(), 0);
}

}  // namespace
}  // namespace reefdesk::test
