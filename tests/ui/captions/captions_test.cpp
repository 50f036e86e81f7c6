/*
 * Checks that a table of caption rows puts the right texts on the widgets of a window. Each test
 * applies rows through ApplyCaptions, which finds objects by name and returns the names of the
 * rows it could not carry out, and then reads the widgets back. Most texts come from the built-in
 * Italian design texts; the last test puts a language library in front of them. Rows work in table
 * order and on what earlier rows left behind, which several tests rely on.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "apply_captions.h"
#include "design_texts.h"
#include "translator/translator.h"

namespace reefdesk {
namespace {

// A window with one object of every class a caption row can name.
class CaptionsTest : public testing::Test {
 protected:
  // The object names are the keys that the rows use. The "design", "old" and "second" texts are
  // there so that a test can tell a replaced text from one left alone.
  CaptionsTest() {
    window.setObjectName("Window");
    auto make = [this](QObject* object, const char* name) { object->setObjectName(name); };
    make(new QLabel("design", &window), "Label");
    make(new QPushButton(&window), "Button");
    make(new QGroupBox(&window), "Group");
    make(new QMenu(&window), "Menu");
    make(new QAction(&window), "Action");
    auto* tabs = new QTabWidget(&window);
    make(tabs, "Tabs");
    // The page gets no parent here because addTab takes it over, which also makes it a descendant
    // that the window can find by name.
    auto* page = new QWidget;
    make(page, "Page");
    tabs->addTab(page, "design");
    tabs->addTab(new QWidget, "second");
    auto* combo = new QComboBox(&window);
    make(combo, "Combo");
    // Four old items against three new ones: a row that overwrote items without clearing the rest
    // would leave a count of 4.
    combo->addItems({"old 1", "old 2", "old 3", "old 4"});
    make(new QComboBox(&window), "Copy");
    auto* tabBar = new QTabBar(&window);
    make(tabBar, "TabBar");
    tabBar->addTab("design");
    auto* grid = new QTableWidget(3, 4, &window);
    make(grid, "Grid");
    auto* list = new QTreeWidget(&window);
    list->setColumnCount(3);
    make(list, "List");
    auto* chart = new QChartView(&window);
    make(chart, "Chart");
    chart->chart()->setTitle("design");
    make(new QFileDialog(&window), "Dialog");
  }

  template <typename T>
  T& Get(const char* name) {
    // The result is not checked, so the name must belong to an object of type T in the window.
    return *window.findChild<T*>(name);
  }

  QStringList Apply(const TCaptionTable& table) {
    // The null translator means that no library is asked and the design texts are used.
    return ApplyCaptions(window, table, TCaptionTexts(nullptr), cached);
  }

  // Owns the widgets the constructor hangs on it, and is built anew for each test, so no caption
  // leaks from one test into the next.
  QWidget window;
  TCachedTexts cached;
};

TEST_F(CaptionsTest, TextKindCaptionsEveryClassThatHasACaption) {
  // Two rows need more than a child lookup by name: "Page" has its caption on the tab of the
  // widget around it, and "Window" is the root itself, which findChild does not return.
  const QStringList failed =
      Apply({Control("Label", 70), Control("Button", 72), Control("Group", 74), Control("Menu", 6),
             Control("Action", 24), Control("Page", 76), Control("Window", 310)});
  EXPECT_TRUE(failed.isEmpty()) << failed.join(' ').toStdString();
  EXPECT_EQ(Get<QLabel>("Label").text(), "Impostazioni");
  EXPECT_EQ(Get<QPushButton>("Button").text(), "Unità di potenza");
  EXPECT_EQ(Get<QGroupBox>("Group").title(), "Agenda");
  EXPECT_EQ(Get<QMenu>("Menu").title(), "&File");
  EXPECT_EQ(Get<QAction>("Action").text(), "Connetti");
  EXPECT_EQ(Get<QTabWidget>("Tabs").tabText(0), "Temperatura");
  EXPECT_EQ(Get<QTabWidget>("Tabs").tabText(1), "second");
  EXPECT_EQ(window.windowTitle(), "Apri configurazione");
}

TEST_F(CaptionsTest, HintKindsSplitShortAndLongHints) {
  // An action without a tooltip of its own reports its text as one. Setting "kept" first rules
  // that out, so "Connetti" below must have been written by the row.
  Get<QAction>("Action").setToolTip("kept");
  struct Case {
    TCaption row;
    const char* text;
    const char* shortHint;
    const char* longHint;
  };
  // The cases run in order on one action, and each starts from what the last one left. That is how
  // CaptionOnly shows that it leaves both hints alone and Hint that it leaves the text alone.
  const Case cases[] = {
      {LongHint("Action", 24, 25), "Connetti", "Connetti", "Si collega al sistema"},
      {CaptionHint("Action", 26, 27), "Disconnetti", "Si scollega dal sistema",
       "Si scollega dal sistema"},
      {CaptionOnly("Action", 21), "E&sci", "Si scollega dal sistema", "Si scollega dal sistema"},
      {Hint("Action", 22), "E&sci", "Chiude il programma", "Chiude il programma"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Apply({c.row}).isEmpty());
    const QAction& action = Get<QAction>("Action");
    EXPECT_EQ(action.text(), c.text);
    EXPECT_EQ(action.toolTip(), c.shortHint);
    EXPECT_EQ(action.statusTip(), c.longHint);
  }
  // On widgets and menus alike.
  EXPECT_TRUE(Apply({LongHint("Button", 11, 12), LongHint("Menu", 30, 31)}).isEmpty());
  EXPECT_EQ(Get<QPushButton>("Button").text(), "Apri configurazione...");
  EXPECT_EQ(Get<QPushButton>("Button").statusTip(), "Carica una configurazione salvata su file");
  EXPECT_EQ(Get<QMenu>("Menu").title(), "&Lingua");
  // A menu's entry in its parent is its menuAction, so the long hint is looked for there and not
  // on the menu widget.
  EXPECT_EQ(Get<QMenu>("Menu").menuAction()->statusTip(), "Sceglie la lingua del programma");
}

TEST_F(CaptionsTest, ItemKindsReplaceTheItemsSoThatPassesRepeat) {
  // The row for "Copy" takes the items "Combo" has at that moment, so it must come after the row
  // that fills "Combo".
  const TCaptionTable table = {Items("Combo", {42, 43, 44}), ItemsFrom("Copy", "Combo"),
                               Items("TabBar", {39, 40})};
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_TRUE(Apply(table).isEmpty());
    const QComboBox& combo = Get<QComboBox>("Combo");
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Collegato");
    EXPECT_EQ(combo.itemText(2), "Versione");
    ASSERT_EQ(Get<QComboBox>("Copy").count(), 3);
    EXPECT_EQ(Get<QComboBox>("Copy").itemText(1), "Non collegato");
    ASSERT_EQ(Get<QTabBar>("TabBar").count(), 2);
    EXPECT_EQ(Get<QTabBar>("TabBar").tabText(1), "Marea");
  }
  EXPECT_TRUE(Apply({ItemsWithObjects("Combo", {39, 40, 41})}).isEmpty());
  // This kind also stores each item's index, from 0, as its data.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Get<QComboBox>("Combo").itemData(i).toInt(), i);
}

TEST_F(CaptionsTest, HeadersFillRowZeroAndColumnsTheListTitles) {
  EXPECT_TRUE(Apply({Headers("Grid", {42, 43, 44}), Columns("List", {70, 72, 74})}).isEmpty());
  const QTableWidget& grid = Get<QTableWidget>("Grid");
  // Header texts start at column 1 and leave the corner cell without an item, so three texts fill
  // a grid of four columns. The list titles start at column 0.
  EXPECT_EQ(grid.item(0, 0), nullptr);
  EXPECT_EQ(grid.item(0, 1)->text(), "Collegato");
  EXPECT_EQ(grid.item(0, 3)->text(), "Versione");
  EXPECT_EQ(Get<QTreeWidget>("List").headerItem()->text(2), "Agenda");
}

TEST_F(CaptionsTest, CachedTextsNumberTheTabsThatFollowThem) {
  // The Cached row puts text 41 in slot 3, and the rows after it read that slot, so it must come
  // first. Each tab gets the optional prefix, the text and a number counted from 1.
  EXPECT_TRUE(Apply({Cached(3, 41), NumberedTabs("Tabs", 3, "     "), NumberedTabs("TabBar", 3),
                     ChartTitle("Chart", 294)})
                  .isEmpty());
  EXPECT_EQ(cached[3], "Programma");
  EXPECT_EQ(Get<QTabWidget>("Tabs").tabText(0), "     Programma 1");
  EXPECT_EQ(Get<QTabWidget>("Tabs").tabText(1), "     Programma 2");
  EXPECT_EQ(Get<QTabBar>("TabBar").tabText(0), "Programma 1");
  EXPECT_EQ(Get<QChartView>("Chart").chart()->title(), "Grafico");
}

TEST_F(CaptionsTest, FiltersPairEachWordingWithItsPatterns) {
  // The bar separates the pattern groups, one for each text, and the semicolon separates patterns
  // within a group, which the dialog's filter shows with a space: "*.bmp;*.jpg" becomes "(*.bmp
  // *.jpg)".
  EXPECT_TRUE(
      Apply({Control("Dialog", 397), Filter("Dialog", {400, 629}, "*.txt|*.bmp;*.jpg")}).isEmpty());
  const QFileDialog& dialog = Get<QFileDialog>("Dialog");
  EXPECT_EQ(dialog.windowTitle(), "Esporta dati");
  EXPECT_EQ(dialog.nameFilters(), QStringList({"File di testo (*.txt)", "Immagini (*.bmp *.jpg)"}));
  // A pattern list that does not match the texts is a fault of the table.
  EXPECT_EQ(Apply({Filter("Dialog", {400, 629}, "*.txt")}), QStringList{"Dialog"});
}

TEST_F(CaptionsTest, RowsWithoutTheirObjectAreReportedAndChangeNothing) {
  const QStringList failed = Apply(
      {Control("Missing", 70), Items("Label", {42}), Headers("Combo", {42}), Control("Label", 72)});
  // Names come in table order. "Label" is reported because a label has no items, yet its later
  // Control row still takes effect: a failed row does not stop those after it.
  EXPECT_EQ(failed, QStringList({"Missing", "Label", "Combo"}));
  EXPECT_EQ(Get<QLabel>("Label").text(), "Unità di potenza");
}

TEST_F(CaptionsTest, TheLibraryWordingWinsAndAMissingTextKeepsTheDesignText) {
  TTranslator translator;
  translator.SetDllName(RESOURCE_FIXTURES_DIR "/library-pe32.dll");
  ASSERT_TRUE(translator.LoadLanguageLibrary());
  translator.SetLinguaCorrente(1);
  // The fixture holds "Connected" as text 6 and no text 70.
  EXPECT_TRUE(ApplyCaptions(window,
                            {Control("Label", 6), Control("Button", 70), Composed("Group", 3, "x")},
                            TCaptionTexts(&translator))
                  .isEmpty());
  EXPECT_EQ(Get<QLabel>("Label").text(), "Connected");
  // The button was built without a text, so this wording can only come from the design texts.
  EXPECT_EQ(Get<QPushButton>("Button").text(), DesignText(70));
  EXPECT_EQ(Get<QGroupBox>("Group").title(), "Value: x%s");

  TTranslator noLibrary;
  noLibrary.SetDllName(RESOURCE_FIXTURES_DIR "/no-such-library.dll");
  // A translator whose library failed to load can still be passed on; the lookup then falls back
  // to the design texts.
  EXPECT_FALSE(noLibrary.LoadLanguageLibrary());
  EXPECT_TRUE(ApplyCaptions(window, {Control("Label", 42)}, TCaptionTexts(&noLibrary)).isEmpty());
  EXPECT_EQ(Get<QLabel>("Label").text(), "Collegato");
}

}  // namespace
}  // namespace reefdesk
