/*
 * Checks the captions of the main window and the dialogs, from the language stored in the settings
 * to the texts on the widgets. Window tests make the module first, with its library and language,
 * then the window, whose first caption pass uses both; later passes are started by triggering
 * items of the language menu. The last tests turn from widgets to numbers: they collect the text
 * numbers of the caption tables and of the program's sources and look each up in the text
 * catalogue.
 */
#include <QActionGroup>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QToolButton>
#include <map>
#include <set>

#include "design_texts.h"
#include "form_about.h"
#include "form_agenda.h"
#include "form_curva_rif.h"
#include "form_imposta_internet.h"
#include "form_imposta_seriale.h"
#include "form_sensore_a.h"
#include "form_tasti_funzione.h"
#include "frame_captions.h"
#include "text_catalogue.h"
#include "window_fixture.h"

namespace reefdesk::test {
namespace {

const QString kFourLanguages = RESOURCE_FIXTURES_DIR "/library-pe32.dll";

class CaptionsTest : public WindowTest {
 protected:
  // Stores the language in the module's settings. Tests call it before MakeWindow, since the
  // window picks its language and checks the menu item while it is being made.
  THydroDataModule& ModuleWithLanguage(const QString& library, int language) {
    THydroDataModule& module = MakeModule(library);
    module.KryRegistryData->SetIntData("Language", language);
    return module;
  }

  QList<QAction*> LanguageItems() const { return Window->MenuLingua().actions(); }

  // The texts of every object a caption row names, as the user sees them.
  QStringList CaptionSnapshot() {
    // Rows without a name or without a matching object are skipped. A property that an object
    // lacks adds an empty string, so two snapshots of the same window line up entry by entry.
    QStringList snapshot;
    for (const auto& [root, table] : Window->CaptionSections())
      for (const TCaption& caption : *table) {
        QObject* object =
            caption.name.isEmpty() ? nullptr : root->findChild<QObject*>(caption.name);
        if (!object) continue;
        for (const char* property : {"text", "title", "toolTip", "statusTip", "windowTitle"})
          snapshot << object->property(property).toString();
        if (auto* combo = qobject_cast<QComboBox*>(object))
          for (int i = 0; i < combo->count(); ++i) snapshot << combo->itemText(i);
      }
    for (const QString& cached : Window->FCachedTexts()) snapshot << cached;
    return snapshot;
  }
};

TEST_F(CaptionsTest, EveryLanguageOfTheLibraryHasItsItemAndTheStoredOneIsChecked) {
  ModuleWithLanguage(kFourLanguages, 2);
  MakeWindow();
  const QList<QAction*> items = LanguageItems();
  ASSERT_EQ(items.size(), 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(items[k]->objectName(), "MenuLingua" + QString::number(k));
    EXPECT_EQ(items[k]->text(), Module->Translator->GetFirstString(k));
    EXPECT_EQ(items[k]->isChecked(), k == 2);
  }
  EXPECT_EQ(Module->Translator->LinguaCorrente(), 2);
}

TEST_F(CaptionsTest, TheFirstPassReachesTheNavigationColumnAndTheToolbar) {
  MakeModule().KryRegistryData->SetIntData("Language", 1);
  MakeWindow();
  EXPECT_EQ(Window->NavigationButtons().front()->text(), "Settings");
  EXPECT_EQ(Window->findChild<QToolButton*>("ToolButtonConnetti")->toolTip(), "Connect");
  EXPECT_EQ(Window->MenuLingua().title(), "&Language");
}

TEST_F(CaptionsTest, AStoredLanguageBeyondTheLibraryKeepsTheDesignCaptions) {
  // The library has languages 0 to 3, so 7 matches no item. The translator stays on 0, and the
  // stored 7 is left as it is, even after the click further down.
  ModuleWithLanguage(kFourLanguages, 7);
  MakeWindow();
  for (const QAction* item : LanguageItems()) EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(Window->Action("ActionConnetti").text(), DesignText(24));
  EXPECT_EQ(Window->Action("ActionConnetti").statusTip(), DesignText(25));
  EXPECT_EQ(Window->StatusBar().PanelText(1), DesignText(43));
  // An item whose tag is outside the languages is ignored.
  QAction outside;
  // A menu item carries its language number as its data, and 7 is again beyond the last language.
  outside.setData(7);
  Window->MenuLinguaItemClick(outside);
  EXPECT_EQ(Module->Translator->LinguaCorrente(), 0);
  EXPECT_EQ(Module->KryRegistryData->GetIntData("Language"), 7);
}

TEST_F(CaptionsTest, WithoutALanguageLibraryNoCaptionGoesBlank) {
  ModuleWithLanguage(RESOURCE_FIXTURES_DIR "/no-such-library.dll", 0);
  MakeWindow();
  // With no library the menu still offers one item for language 0, named by the design text and
  // checked.
  ASSERT_EQ(LanguageItems().size(), 1);
  EXPECT_EQ(LanguageItems()[0]->text(), DesignText(0));
  EXPECT_TRUE(LanguageItems()[0]->isChecked());
  const QStringList captions = VisibleCaptions();
  // The lower bound keeps the next check meaningful, because an empty list would contain no blank
  // caption either.
  EXPECT_GE(captions.size(), 40);
  EXPECT_FALSE(captions.contains(QString())) << captions.join(" | ").toStdString();
  EXPECT_EQ(Window->Action("ActionImpostazioni").text(), DesignText(70));
}

TEST_F(CaptionsTest, APassLeavesThePageAndTwoPassesGiveTheSameWidgets) {
  MakeWindow();
  // Triggering a disabled action does nothing, so it is enabled first to leave the start page.
  Window->Action("ActionAgenda").setEnabled(true);
  Window->Action("ActionAgenda").trigger();
  Window->Action("ActionVisualizzazione").setChecked(true);
  ASSERT_EQ(Window->PageControl().currentWidget()->objectName(), "TabAgenda");

  // A language change brings the window back to TabDisconnesso and resets the navigation colours
  // and the view action, so the snapshot is taken only after this pass.
  LanguageItems()[1]->trigger();
  const QStringList first = CaptionSnapshot();
  EXPECT_EQ(Window->PageControl().currentWidget()->objectName(), "TabDisconnesso");
  for (const TNavigationButton* button : Window->NavigationButtons())
    EXPECT_EQ(button->Color(), clSkyBlue);
  EXPECT_FALSE(Window->Action("ActionVisualizzazione").isChecked());
  EXPECT_EQ(Window->Action("ActionConnetti").text(), "Connect");
  EXPECT_EQ(Window->Action("ActionConnetti").statusTip(), "Connects to the system");
  EXPECT_EQ(Window->StatusBar().PanelText(1), "Disconnected");
  EXPECT_EQ(Window->FCachedTexts()[kCachedSequencePrefix], "Sequence");
  EXPECT_EQ(Module->KryRegistryData->GetIntData("Language"), 1);
  EXPECT_TRUE(LanguageItems()[1]->isChecked());
  EXPECT_FALSE(LanguageItems()[0]->isChecked());

  // The same language again must change nothing. The snapshot includes combo box items, so a pass
  // that added texts instead of replacing them would show up here.
  LanguageItems()[1]->trigger();
  EXPECT_EQ(CaptionSnapshot(), first);
  LanguageItems()[0]->trigger();
  EXPECT_EQ(Window->Action("ActionConnetti").text(), "Connetti");
}

TEST_F(CaptionsTest, TheLongHintOfWhatThePointerIsOnShowsInPanelZero) {
  MakeWindow();
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  TNavigationButton* button = Window->NavigationButtons().front();
  QTest::mouseMove(button);
  // The event carries the button's own status tip and is sent directly, so the result does not
  // hang on when the mouse move is delivered.
  QStatusTipEvent tip(button->statusTip());
  QApplication::sendEvent(button, &tip);
  EXPECT_EQ(Window->StatusBar().PanelText(0), DesignText(71));
}

TEST_F(CaptionsTest, EveryRowOfTheWindowFindsItsObject) {
  MakeWindow();
  // A separate cache receives the texts of this pass, so the window's own cached texts are not
  // used for it.
  TCachedTexts cached;
  for (const auto& [root, table] : Window->CaptionSections()) {
    const QStringList missing = ApplyCaptions(*root, *table, TCaptionTexts(nullptr), cached);
    EXPECT_TRUE(missing.isEmpty())
        << root->objectName().toStdString() << ": " << missing.join(", ").toStdString();
  }
}

// Expects two wordings in each row, Italian first and English second, with the Italian one equal
// to the design text. The asserts stop at the first number without a complete row, since its
// wordings could not be read.
void ExpectBothWordings(const std::set<int>& numbers, const char* where) {
  const auto catalogue = ReadTextCatalogue(TEXT_CATALOGUE);
  for (int number : numbers) {
    const auto row = catalogue.find(number);
    ASSERT_NE(row, catalogue.end()) << where << ": text " << number << " has no row";
    ASSERT_EQ(row->second.size(), 2) << "text " << number;
    EXPECT_FALSE(row->second[0].isEmpty()) << "text " << number << " has no Italian";
    EXPECT_FALSE(row->second[1].isEmpty()) << "text " << number << " has no English";
    EXPECT_EQ(DesignText(number), row->second[0]);
  }
}

TEST_F(CaptionsTest, EveryTextNumberOfTheTablesHasBothWordings) {
  MakeWindow();
  // A set, because several rows may use the same number and one look-up for each is enough.
  std::set<int> numbers;
  for (const auto& [root, table] : Window->CaptionSections())
    for (int number : TextNumbers(*table)) numbers.insert(number);
  for (const TCaptionTable* table :
       {&TFormAbout::Captions(), &TFormImpostaSeriale::Captions(),
        &TFormImpostaInternet::Captions(), &TFormSensoreA::Captions(), &TFormCurvaRif::Captions(),
        &TFormAgenda::Captions(), &TFormTastiFunzione::Captions()})
    for (int number : TextNumbers(*table)) numbers.insert(number);
  // Guards against empty tables, with which the check below would pass without testing anything.
  EXPECT_GT(numbers.size(), 100u);
  ExpectBothWordings(numbers, "caption tables");
}

// Text numbers written in the program's sources: caption rows, and texts
// fetched by number.
std::set<int> SourceTextNumbers() {
  // Takes a name and one or two numbers: Control("X", 24, 25) gives 24 and 25, and without the
  // second number that group stays empty.
  const QRegularExpression rows(
      R"(\b(?:Control|LongHint|CaptionHint|CaptionOnly|Hint|Composed|ChartTitle)\(\s*"[^"]*",\s*(\d+)(?:,\s*(\d+))?)");
  // Captures the whole content of the braces as one string, such as "3, 4", which is split at the
  // commas further down.
  const QRegularExpression lists(
      R"(\b(?:Items|ItemsWithObjects|Headers|Columns|Filter)\(\s*"[^"]*",\s*\{([\d,\s]+)\})");
  // Has two alternatives with a group each: UiText(tr, 656) fills the first group and
  // GetString(312) the second. The loop below therefore skips groups that are empty.
  const QRegularExpression fetched(
      R"(\b(?:Cached\(\s*\w+|UiText\([^,()]+|UiComposedText\([^,()]+),\s*(\d+)|\b(?:GetString|GetComposedString|\.Text|\.Composed)\(\s*(\d+))");
  std::set<int> numbers;
  for (const char* folder : {"ui", "datamodule", "fwupdate"}) {
    QDirIterator files(QStringLiteral(SOURCE_ROOT "/") + folder, {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QString source = QString::fromUtf8(file.readAll());
      for (const QRegularExpression* pattern : {&rows, &fetched}) {
        for (const auto& match : pattern->globalMatch(source))
          for (int group = 1; group <= pattern->captureCount(); ++group)
            if (!match.captured(group).isEmpty()) numbers.insert(match.captured(group).toInt());
      }
      // Empty parts are dropped, so a trailing comma as in "3, 4," adds no stray 0 to the set.
      for (const auto& match : lists.globalMatch(source))
        for (const QString& number : match.captured(1).split(u',', Qt::SkipEmptyParts))
          numbers.insert(number.trimmed().toInt());
    }
  }
  return numbers;
}

TEST_F(CaptionsTest, EveryTextNumberInTheSourcesHasBothWordings) {
  // A pattern that no longer matched would only shrink this set, and the look-up would still pass.
  // The known numbers below make such a gap fail.
  const std::set<int> numbers = SourceTextNumbers();
  // The scan finds the rows of each kind of use.
  for (int known : {24, 25, 311, 629, 786, 505, 632, 1085, 184})
    EXPECT_TRUE(numbers.count(known)) << "the scan missed text " << known;
  ExpectBothWordings(numbers, "sources");
}

}  // namespace
}  // namespace reefdesk::test
