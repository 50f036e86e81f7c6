// The languages command over the real bus library and the simulated system:
// the bytes a big-endian controller's language memory ends up holding, its
// language directory, the names it gives back after a new connection, and
// runs that end before a table is written.
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <memory>

#include "controller_languages.h"
#include "fixture_patch.h"
#include "form_prog_lingue.h"
#include "hydro_data_module.h"
#include "language_rig.h"
#include "scripted_ui.h"
#include "settings_folder.h"
#include "simulated_system.h"

namespace reefdesk::test {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

// Each test connects a real data module to a simulated big-endian controller, runs the languages
// command with scripted dialogs, and reads the result straight from the simulator's items. SetUp
// does the connecting, so a test only provides a library, if it wants one, and a dialog script.
// The command leaves the module disconnected, so a test that wants to read names back has to
// connect again.
constexpr std::uint8_t kController = 238;
constexpr int kLanguageMemorySize = 1024;
// The controller's firmware 7.16 takes the library of that version.
const char* const kLibraryName = "UpdateController#007016_L03.dll";

// The fixture's three names behind big-endian entries.
Bytes BigEndianNames() {
  // Three pairs of start and end offsets, high byte first, then the names without separators. The
  // pairs take 12 bytes, so Italiano runs from 12 to 20, English from 20 to 27 and Deutsch from 27
  // to 34, the end not included.
  Bytes names{0x00, 0x0C, 0x00, 0x14, 0x00, 0x14, 0x00, 0x1B, 0x00, 0x1B, 0x00, 0x22};
  for (const char c : std::string("ItalianoEnglishDeutsch"))
    names.push_back(static_cast<std::uint8_t>(c));
  return names;
}

class LanguageProgrammingTest : public SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    ASSERT_TRUE(Firmware.isValid());
    // The directory points at the offset pairs, 4 bytes apart: 0, 4 and 8. 0xFFFF marks an entry
    // without a language.
    const unitsim::FixturePatch patch =
        unitsim::FixturePatch()
            .setBigEndian(kController, true)
            .setItemBytes(kController, "LanguageNames", BigEndianNames())
            .setItemValues(kController, "PuntatoriLingue",
                           {0, 4, 8, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    System = std::make_unique<TSimulatedSystem>(
        "full-system.json", TJoin::AsMaster, [patch](unitsim::SystemFixture& system) {
          unitsim::FixtureResult patched = patch.load(UNITSIM_FIXTURES "/full-system.json");
          ASSERT_NE(patched.fixture, nullptr) << patched.error;
          system = std::move(*patched.fixture);
          for (auto& unit : system.units) {
            if (unit->address() != kController) continue;
            // The two languages programmed later take 44 bytes, more than the 34 of the patched
            // names, so the memory is enlarged. The column count and the size of the value are
            // changed together to stay in step.
            unitsim::DataItem& memory = unit->items.at(5);
            memory.columns = kLanguageMemorySize;
            memory.value.resize(kLanguageMemorySize);
          }
        });
    ASSERT_EQ(System->Error(), "");
    Module = std::make_unique<THydroDataModule>(Ui);
    // The sleeper and the address of the simulator have to be in place before Connect, which
    // already uses the connection.
    Module->SetSleeper(std::make_unique<TRecordingSleeper>(Sleeps));
    System->Aim(*Module->KryMsConnection);
    ASSERT_TRUE(Module->Connect(1));
    // Proves that the big-endian patch is read correctly before a test builds on it.
    ASSERT_THAT(*Module->FControllerLanguages, ElementsAre("Italiano", "English", "Deutsch"));
    Languages = std::make_unique<TControllerLanguages>(*Module, Firmware.path());
  }
  void TearDown() override {
    Languages.reset();
    // TearDown also runs when an assertion ended SetUp early, so the module may not exist yet. It
    // disconnects while the simulated system is still there.
    if (Module) Module->Disconnect();
    Module.reset();
    System.reset();
  }

  void Provide(const char* fixture) {
    // QFile::copy does not overwrite, so a second call in the same test would fail.
    ASSERT_TRUE(QFile::copy(UpdateFixture(fixture), Firmware.filePath(kLibraryName)));
  }
  Bytes Item(int code) {
    // An item the simulator cannot give comes back empty, which then fails the comparison in the
    // test.
    return System->Simulator()
        .itemValue(kController, static_cast<std::uint16_t>(code))
        .value_or(Bytes{});
  }
  // Caption and text are numbers of translated strings, so the expected box follows the
  // translator. Boxes() joins the recorded messages in the same form.
  QString Box(int caption, int text, const char* suffix) {
    return Module->Translator->GetString(caption) + ": " + Module->Translator->GetString(text) +
           suffix;
  }
  std::vector<QString> Boxes() {
    std::vector<QString> boxes;
    for (const TRecordedMessage& m : Ui.Messages) boxes.push_back(m.caption + ": " + m.text);
    return boxes;
  }

  QTemporaryDir Firmware;
  TScriptedUi Ui;
  std::vector<std::chrono::milliseconds> Sleeps;
  std::unique_ptr<TSimulatedSystem> System;
  // Declared after Ui and Sleeps, which it is given, so it is destroyed before them.
  std::unique_ptr<THydroDataModule> Module;
  std::unique_ptr<TControllerLanguages> Languages;
};

TEST_F(LanguageProgrammingTest, TwoLanguagesFillTheMemoryTheDirectoryAndTheNames) {
  Provide("controller.dll");
  Ui.Script = [](QDialog& dialog) {
    // The command opens two dialogs. The active-language one is known by its object name; whatever
    // else comes is cast unchecked to the language choice, so a further kind of dialog would need
    // its own branch.
    if (dialog.objectName() == "FormSelezionaLingua") {
      // The active language: English is where the controller was; take French.
      auto* list = dialog.findChild<QListWidget*>("ListBoxLingua");
      EXPECT_EQ(list->currentRow(), 0);
      list->setCurrentRow(1);
      ClickOk(dialog);
      return;
    }
    auto& choice = static_cast<TFormProgLingue&>(dialog);
    EXPECT_THAT(choice.CheckedLanguages(), ElementsAre(0));  // the controller has English
    ToggleLanguages(dialog, {1, 2});  // the third check is taken back at once
    EXPECT_THAT(choice.CheckedLanguages(), ElementsAre(0, 1));
    ClickOk(dialog);
  };
  Languages->ActionProgrammaLingueExecute();

  EXPECT_THAT(Boxes(), ElementsAre(Box(17, 56, "")));
  EXPECT_EQ(Ui.DialogsRun, 2);
  // Four offsets in 8 bytes, then the strings: the name with its zero from 8 to 16, Yes to 19, No
  // to 21. The length is given because the text contains zeros, and the literal is split because
  // the E of English would be read as part of the hex escape.
  const std::string english(
      "\x00\x08\x00\x10\x00\x13\x00\x15"
      "English\0YesNo",
      21);
  // The offsets count from the start of the memory, not of this block. The block begins at 21, so
  // its strings begin at 29 (0x1D) and end at 44 (0x2C). The splits keep the F and the a out of
  // the hex escapes.
  const std::string french(
      "\x00\x1D\x00\x26\x00\x29\x00\x2C"
      "Fran\xE7"
      "ais\0OuiNon",
      23);
  const std::string both = english + french;
  const Bytes memory = Item(5);
  // Guards the iterator arithmetic below, which takes the first 44 bytes, 21 for English and 23
  // for French.
  ASSERT_GE(memory.size(), both.size());
  EXPECT_EQ(Bytes(memory.begin(), memory.begin() + 44), Bytes(both.begin(), both.end()));
  // Two directory entries, 0 and 21, are where the two blocks start; the other six are unused.
  EXPECT_EQ(Item(8), (Bytes{0, 0, 0, 21, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF}));
  EXPECT_EQ(Item(9), (Bytes{0, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Item(36), (Bytes{1, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Item(6), (Bytes{0, 3}));
  // The number was 1 before too, but then it meant English, the second of three names. Now it is
  // French, the second of two.
  EXPECT_EQ(Item(7), (Bytes{1}));
  EXPECT_EQ(Item(55), (Bytes{0, 3}));
  EXPECT_FALSE(Module->IsConnected());
  EXPECT_EQ(Module->FUpdateLibraryPath, "");

  // The controller gives the new names back.
  ASSERT_TRUE(Module->Connect(1));
  EXPECT_THAT(*Module->FControllerLanguages, ElementsAre("English", QStringLiteral("Français")));
}

// The run ends before a dialog opens, so the default script is never needed.
TEST_F(LanguageProgrammingTest, WithoutALibraryTheActiveLanguageStays) {
  Languages->ActionProgrammaLingueExecute();
  EXPECT_THAT(Boxes(), ElementsAre(Box(19, 55, " (L03)")));
  EXPECT_EQ(Item(7), (Bytes{1}));
  EXPECT_EQ(Ui.DialogsRun, 0);
  EXPECT_FALSE(Module->IsConnected());
}

// The language can be chosen, but the run fails afterwards: the box has the caption of the
// successful run with text 55 in place of 56. The memory and the directory must still hold the
// three original languages.
TEST_F(LanguageProgrammingTest, ALanguageWithoutStringsStopsTheRunBeforeAnyTable) {
  Provide("no-string-lines.dll");
  const Bytes before = Item(5);
  Ui.Script = [](QDialog& dialog) {
    ToggleLanguages(dialog, {1});
    ClickOk(dialog);
  };
  Languages->ActionProgrammaLingueExecute();
  EXPECT_THAT(Boxes(), ElementsAre(Box(17, 55, "")));
  EXPECT_EQ(Item(5), before);
  EXPECT_EQ(Item(7), (Bytes{1}));
  // The entries 0, 4 and 8 from SetUp, high byte first.
  EXPECT_EQ(Item(8),
            (Bytes{0, 0, 0, 4, 0, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_FALSE(Module->IsConnected());
}

}  // namespace
}  // namespace reefdesk::test
