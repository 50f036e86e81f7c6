// The dimmable-pump page and its programme editor over the simulated system:
// pump modes and powers as the controller keeps them, the programme tabs,
// periods and the red panel, and a new programme made in the editor with
// typed values and real drags, written to each unit in one transfer.
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTimeEdit>
#include <QToolButton>
#include <deque>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "dimmerpumps_page.h"
#include "form_grafico_pompe_d.h"

namespace reefdesk::test {
namespace {

constexpr std::uint8_t kController = 238;
constexpr std::uint8_t kPumpUnit = 9;
constexpr std::uint8_t kFullUnit = 10;
// Item codes count per unit. This one and kDimmerPompeManuale are read on the controller, the four
// below them on the pump units, so kDimmerPompeManuale (65) and kDimmerPompaManuale (2) must not
// be swapped.
constexpr std::uint16_t kDefinizioneDimmerPompe = 62;
constexpr std::uint16_t kDimmerPompeManuale = 65;
constexpr std::uint16_t kStatoDimmerPompe = 0;
constexpr std::uint16_t kProgrammiDimmerPompe = 1;
constexpr std::uint16_t kDimmerPompaManuale = 2;
constexpr std::uint16_t kAttributiDimmerPompe = 3;
// Row builds exactly this length: 3 single bytes, 4 of period, 1 more, 12 times of 2 bytes and 12
// percents, 3 + 4 + 1 + 24 + 12 = 44.
constexpr std::size_t kRowBytes = 44;

unitsim::Unit& UnitAt(unitsim::SystemFixture& system, std::uint8_t address) {
  for (auto& unit : system.units)
    if (unit->identity.address == address) return *unit;
  throw std::logic_error("no unit");
}

// A trapezoid row: programme, pump, kind, period (2-second units) and its
// points (seconds, percent); the unused points free.
unitsim::Bytes Row(int program, int pump, int kind, int start, int end,
                   const std::vector<std::pair<int, int>>& points) {
  unitsim::Bytes row{static_cast<std::uint8_t>(program), static_cast<std::uint8_t>(pump),
                     static_cast<std::uint8_t>(kind)};
  for (const int value : {start, end}) {
    row.push_back(static_cast<std::uint8_t>(value));
    row.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  row.push_back(127);
  // All twelve times come before the twelve percents, so times fill offsets 8 to 31, low byte
  // first, and the percent of point p lies at 32 + p. A point that is not given has the time
  // 0xFFFF and the percent 255.
  for (std::size_t p = 0; p < 12; ++p) {
    const int time = p < points.size() ? points[p].first : 0xFFFF;
    row.push_back(static_cast<std::uint8_t>(time));
    row.push_back(static_cast<std::uint8_t>(time >> 8));
  }
  for (std::size_t p = 0; p < 12; ++p)
    row.push_back(static_cast<std::uint8_t>(p < points.size() ? points[p].second : 255));
  return row;
}

// The stream-pump unit at a lowest power of 30: pump B in fault, pump C
// disabled; programme 0 its fixture row that is no trapezoid, programme 1 on
// pumps A and D from 08:00 to 20:00, programme 3 on the disabled pump C. A
// second unit beside it with every row in use (programme 4, the whole day).
void DimmerPumps(unitsim::SystemFixture& system) {
  unitsim::Unit& unit = UnitAt(system, kPumpUnit);
  unit.items.at(kAttributiDimmerPompe).value = {30, 100, 12};
  unit.items.at(kStatoDimmerPompe).value = {60, 1, 0, 3, 0, 0, 60, 1};
  unitsim::Bytes& rows = unit.items.at(kProgrammiDimmerPompe).value;
  // Copied out before the table is cut down, so the fixture's first row stays byte for byte; the
  // editor test checks that a save hands it back unchanged.
  const unitsim::Bytes kept(rows.begin(), rows.begin() + kRowBytes);
  rows = kept;
  // Periods are in units of 2 seconds: 14400 is 28800 s or 08:00, 36000 is 20:00 and 43200 is the
  // full 86400 s.
  for (const auto& row :
       {Row(1, 0, 0, 14400, 36000, {{0, 40}, {600, 90}, {1800, 90}, {2400, 40}, {2400, 40}}),
        Row(1, 3, 1, 14400, 36000, {{0, 35}, {600, 80}, {1800, 80}, {2400, 35}, {2400, 35}}),
        Row(3, 2, 0, 0, 43200, {{0, 40}, {60, 90}, {120, 90}, {180, 40}, {180, 40}})})
    rows.insert(rows.end(), row.begin(), row.end());
  // One kept row and three new ones leave two of the six free, marked by 255 as programme; the new
  // programme needs one.
  while (rows.size() < 6 * kRowBytes) {
    const unitsim::Bytes free = Row(255, 255, 255, 0xFFFF, 0xFFFF, {});
    rows.insert(rows.end(), free.begin(), free.end());
  }
  // Copied only after the unit's items are set, so the second unit has the same power limits; what
  // must differ, such as address and device id, is changed on the copy before it is moved into the
  // system.
  auto full = std::make_unique<unitsim::Unit>(unit);
  full->identity.address = kFullUnit;
  full->identity.deviceId = static_cast<std::uint16_t>(unit.identity.deviceId + 1);
  full->identity.name = "Stream pumps 2";
  full->items.at(kStatoDimmerPompe).value = {60, 1, 60, 1, 60, 1, 60, 1};
  unitsim::Bytes& fullRows = full->items.at(kProgrammiDimmerPompe).value;
  fullRows.clear();
  for (int r = 0; r < 6; ++r) {
    const unitsim::Bytes row = Row(4, r % 4, r == 0 ? 0 : 1, 0, 43200,
                                   {{0, 40}, {600, 90}, {1200, 90}, {1800, 40}, {1800, 40}});
    fullRows.insert(fullRows.end(), row.begin(), row.end());
  }
  system.units.push_back(std::move(full));
  unitsim::Bytes& table = UnitAt(system, kController).items.at(kDefinizioneDimmerPompe).value;
  table[3] = 4;
  table[4] = kFullUnit;
}

// Each test starts with the window connected, the units polled and the page open. Stored values
// are read from the simulator's memory, so a page that shows a value without sending it fails.
class DimmerPumpPageTest : public ConnectedWindowTest {
 protected:
  explicit DimmerPumpPageTest(const TSimulatedSystem::TFixturePatch& patch = DimmerPumps)
      : ConnectedWindowTest("full-system.json", patch) {}

  // A fatal assertion inside a helper ends only that helper, so HasFatalFailure is asked after
  // both steps; without it the setup would go on with a window that is not connected.
  void SetUp() override {
    ConnectedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ConnectForPolling();
    if (HasFatalFailure()) return;
    for (int cycle = 0; cycle < 12; ++cycle) PollCycle();
    // Dialogs are answered in the order the answers were queued. Each answer leaves the queue
    // before it runs, so a dialog it opens itself takes the next one, and an empty queue
    // afterwards proves that the expected dialogs appeared.
    Ui.Script = [this](QDialog& dialog) {
      ASSERT_FALSE(Answers.empty()) << "unexpected dialog " << dialog.objectName().toStdString();
      auto answer = std::move(Answers.front());
      Answers.pop_front();
      answer(dialog);
    };
    Window->Action("ActionDimmerPompe").trigger();
    QCoreApplication::processEvents();
  }

  TDimmerPumpPage& Page() {
    return dynamic_cast<TDimmerPumpPage&>(
        *Window->findChild<QWidget*>(QStringLiteral("TabDimmerPompe")));
  }
  QString Text(int number) { return UiText(*Module->Translator, number); }
  unitsim::Bytes Item(std::uint8_t address, std::uint16_t code) {
    return System.Simulator().itemValue(address, code).value_or(unitsim::Bytes{});
  }
  std::size_t LogSize() { return System.Simulator().frameLog().size(); }
  // Counts what the PC sent to one address since the log position from, taken earlier with
  // LogSize. The space that ends the prefix matters: without it, address 1 would also match frames
  // to 10.
  std::size_t FramesTo(std::size_t from, int address) {
    std::size_t frames = 0;
    const auto log = System.Simulator().frameLog();
    const std::string prefix = "pc> " + std::to_string(address) + " ";
    for (std::size_t i = from; i < log.size(); ++i)
      if (log[i].text.rfind(prefix, 0) == 0) ++frames;
    return frames;
  }
  void ClickButton(QWidget& parent, const char* name) {
    auto* button = parent.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The controller's manual level of pump of the first unit.
  int KeptLevel(int pump) {
    return Item(kController, kDimmerPompeManuale).at(static_cast<std::size_t>(pump));
  }
  // Key presses count as a user's choice, for which a combo box emits activated; setCurrentIndex
  // does not. Each key is one step, so going from 0 to 4 passes through 1, 2 and 3. The combo must
  // be enabled and have an item at mode, or the loop never ends.
  void ChooseMode(int row, int mode) {
    QComboBox& combo = Page().ComboPompaMode(row);
    combo.setFocus();
    while (combo.currentIndex() < mode) QTest::keyClick(&combo, Qt::Key_Down);
    while (combo.currentIndex() > mode) QTest::keyClick(&combo, Qt::Key_Up);
  }
  void TypePower(int row, const char* text) {
    QSpinBox& edit = Page().EditPompaPercentage(row);
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
    QTest::keyClick(&edit, Qt::Key_Return);
  }
  std::vector<QString> TabTexts() {
    std::vector<QString> texts;
    for (int tab = 0; tab < Page().TabControlProgrammiPompeD().count(); ++tab)
      texts.push_back(Page().TabControlProgrammiPompeD().tabText(tab));
    return texts;
  }
  QString Shown(const char* label) {
    return Page().findChild<QLabel*>(QString::fromLatin1(label))->text();
  }
  // A drag of point index of chart by (dx, dy) pixels, in moves of a few
  // pixels.
  static void Drag(TPumpProfileChart& chart, int index, QPoint by) {
    // A chart made a moment ago has its plot laid out by the event loop.
    for (int wait = 0; wait < 500 && chart.PointAt(chart.PointPixel(index)) != index; ++wait)
      QTest::qWait(10);
    // Mouse events carry whole pixels, so the point is rounded and the hit test repeated there. If
    // the layout is still not done after the wait of at most 500 times 10 ms, the assertion below
    // fails before anything is pressed.
    const QPoint from = chart.PointPixel(index).toPoint();
    ASSERT_EQ(chart.PointAt(from), index) << "the point lies where it is drawn";
    QTest::mousePress(chart.viewport(), Qt::LeftButton, {}, from);
    const int steps = 6;
    for (int step = 1; step <= steps; ++step)
      QTest::mouseMove(chart.viewport(), from + by * step / steps);
    QTest::mouseRelease(chart.viewport(), Qt::LeftButton, {}, from + by);
  }

  std::deque<std::function<void(QDialog&)>> Answers;
};

TEST_F(DimmerPumpPageTest, PumpRowsShowTheirStateAndStoreTheirModes) {
  EXPECT_EQ(Page().TreeViewDimmerPompa().topLevelItemCount(), 2);
  for (const int row : {1, 2}) {
    EXPECT_FALSE(Page().ComboPompaMode(row).isEnabled()) << row;
    EXPECT_EQ(Page().ComboPompaMode(row).itemText(0), Text(958)) << row;
  }
  // Index 4 leaves 255, which means no manual level, so the power edit goes away. Index 0 keeps
  // the highest power, 100, and index 3 takes a typed one.
  ChooseMode(0, 4);
  EXPECT_EQ(KeptLevel(0), 255);
  EXPECT_FALSE(Page().EditPompaPercentage(0).isVisible());
  ChooseMode(0, 0);
  EXPECT_EQ(KeptLevel(0), 100);
  ChooseMode(0, 3);
  TypePower(0, "80");
  EXPECT_EQ(KeptLevel(0), 80);
  ChooseMode(0, 4);
  ChooseMode(0, 3);
  EXPECT_EQ(Page().EditPompaPercentage(0).value(), 80) << "the remembered power";
  // Up from below the lowest power jumps to it, down from it to 0.
  TypePower(0, "20");
  EXPECT_EQ(KeptLevel(0), 80) << "20 lies outside 30..100 and is not 0";
  TypePower(0, "0");
  EXPECT_EQ(KeptLevel(0), 0);
  // The arrow keys store at once, without Return. A plain step would give 1 and then 29; the page
  // turns these into 30 and 0, as nothing between 0 and the lowest power may be kept.
  QTest::keyClick(&Page().EditPompaPercentage(0), Qt::Key_Up);
  EXPECT_EQ(Page().EditPompaPercentage(0).value(), 30);
  EXPECT_EQ(KeptLevel(0), 30);
  QTest::keyClick(&Page().EditPompaPercentage(0), Qt::Key_Down);
  EXPECT_EQ(KeptLevel(0), 0);
  // A name "P0" on the first pump is taken as its default and not stored.
  const QString stored = Module->GetDeviceName(kPumpUnit, 1);
  QLineEdit& name = Page().EditPompaName(0);
  name.selectAll();
  QTest::keyClicks(&name, "P0");
  QTest::keyClick(&name, Qt::Key_Return);
  EXPECT_EQ(Module->GetDeviceName(kPumpUnit, 1), stored);
  EXPECT_EQ(name.text(), stored);
}

TEST_F(DimmerPumpPageTest, TabsPeriodsAndTheRedPanel) {
  // Tab labels count positions, not programme numbers: programmes 0, 1, 3 and 4 show as 1 to 4, so
  // index 2 is programme 3.
  const QString prefix = Text(41);
  EXPECT_EQ(TabTexts(),
            (std::vector<QString>{prefix + "1", prefix + "2", prefix + "3", prefix + "4"}));
  QTabBar& tabs = Page().TabControlProgrammiPompeD();
  auto* red = Page().findChild<QWidget*>("PanelProgDNonVisibile");
  tabs.setCurrentIndex(1);  // programme 1
  EXPECT_EQ(Shown("StaticTextDaPompeD"), "08:00");
  EXPECT_EQ(Shown("StaticTextAPompeD"), "20:00");
  EXPECT_TRUE(red->isHidden());
  EXPECT_EQ(Page().GridRows().RowCount(), 2);
  tabs.setCurrentIndex(2);  // programme 3, on the disabled pump
  // Programme 3 runs only on the disabled pump C, so the module's check gives 0; the page then
  // shows the red panel and blocks the edit. isHidden reads the widget's own flag, whatever its
  // parents show.
  EXPECT_EQ(Module->CheckDimmerPumpProgram(3), 0);
  EXPECT_FALSE(red->isHidden());
  EXPECT_FALSE(Page().PageAction("ActionDimmerPompaModify").isEnabled());
  EXPECT_EQ(Shown("StaticTextAPompeD"), "24:00");
  EXPECT_FALSE(Page().findChild<QLabel*>("LabelGiornoInteroPompeD")->isHidden());
}

TEST_F(DimmerPumpPageTest, ANewProgrammeMadeInTheEditorGoesInOneTransferPerUnit) {
  const unitsim::Bytes before = Item(kPumpUnit, kProgrammiDimmerPompe);
  Answers.push_back([&](QDialog& dialog) {
    auto& editor = dynamic_cast<TFormGraficoPompeD&>(dialog);
    // Four tabs exist, so the new one is titled 5, although the number stored in its row will be
    // 2, the lowest unused beside 0, 1, 3 and 4.
    EXPECT_EQ(editor.windowTitle(), Text(41) + "5");
    ASSERT_TRUE(editor.Editing());
    ASSERT_EQ(editor.Charts().size(), 1u);
    TPumpProfileChart& chart = *editor.Charts().front();
    EXPECT_EQ(chart.chart()->title(), Text(942));
    EXPECT_EQ(editor.EditPotenzaMinima().GetInt(), 0) << "hardware revision 1";
    // Saving is refused while the period is empty.
    ClickButton(editor, "ButtonConfirmNewPompaD");
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages.back().text, Text(792));
    editor.TimeInizio().setTime(QTime(8, 0));
    editor.TimeFine().setTime(QTime(20, 0));
    editor.EditPotenzaMinima().selectAll();
    QTest::keyClicks(&editor.EditPotenzaMinima(), "40");
    editor.EditPotenzaMassima().selectAll();
    QTest::keyClicks(&editor.EditPotenzaMassima(), "70");
    editor.DateTimeSalita().setTime(QTime(0, 10));
    editor.DateTimeMassimo().setTime(QTime(0, 30));
    editor.DateTimeDiscesa().setTime(QTime(0, 10));
    ClickButton(editor, "ButtonConfirmNewPompaD");
    ASSERT_FALSE(editor.Editing());
    ASSERT_EQ(editor.Charts().size(), 1u);
    TPumpProfileChart& confirmed = *editor.Charts().front();
    EXPECT_EQ(confirmed.Profile()[1].Y, 70);
    // Editing again: a "max" point dragged high stops at the unit's 100 %,
    // and both "max" points follow.
    QTest::mouseDClick(confirmed.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(editor.Editing());
    // Pixel y grows downwards, so -400 drags up. Point 1 is the first of the two "max" points, set
    // to 70 by the typed value; both points and the power edit have to end at 100.
    Drag(*editor.Charts().front(), 1, QPoint(0, -400));
    const auto& profile = editor.Charts().front()->Profile();
    EXPECT_EQ(profile[1].Y, 100);
    EXPECT_EQ(profile[2].Y, 100);
    EXPECT_EQ(editor.EditPotenzaMassima().GetInt(), 100);
    EXPECT_DOUBLE_EQ(editor.ExtendFactor(), 0.02);
    ClickButton(editor, "ButtonConfirmNewPompaD");
    ASSERT_FALSE(editor.Editing());
    // ButtonConfirmNewPompaD only ends the edit inside the dialog; this second button accepts the
    // dialog and leads to the write.
    ClickButton(editor, "ButtonConfermaPompa");
  });
  const std::size_t from = LogSize();
  QTest::mouseClick(Page().findChild<QToolButton*>("ButtonInserisciProgrammaPompaD"),
                    Qt::LeftButton);
  ASSERT_TRUE(Answers.empty());
  // One delayed write of each unit's table, which the bus carries in frames
  // of its buffer's length: never more frames than the table has rows, as a
  // write row by row or field by field would send.
  for (const std::uint8_t unit : {kPumpUnit, kFullUnit}) {
    EXPECT_GE(FramesTo(from, unit), 1u) << int{unit};
    EXPECT_LE(FramesTo(from, unit), 6u) << int{unit};
  }
  const unitsim::Bytes after = Item(kPumpUnit, kProgrammiDimmerPompe);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + kRowBytes, after.begin()))
      << "the row that is no trapezoid goes back as it was";
  bool found = false;
  // Each row is recognised by its first byte, the programme. Offsets 32 and 33 are the percents of
  // points 0 and 1: the typed 40 and the 100 that the drag left in place of 70.
  for (std::size_t at = 0; at + kRowBytes <= after.size(); at += kRowBytes) {
    if (after[at] != 2) continue;
    found = true;
    EXPECT_EQ(after[at + 3] | after[at + 4] << 8, 14400);
    EXPECT_EQ(after[at + 5] | after[at + 6] << 8, 36000);
    EXPECT_EQ(after[at + 32], 40);
    EXPECT_EQ(after[at + 33], 100);
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(TabTexts().size(), 5u);
}

TEST_F(DimmerPumpPageTest, CancelRereadsAndAnEmptyPeriodIsNeverSaved) {
  QTabBar& tabs = Page().TabControlProgrammiPompeD();
  tabs.setCurrentIndex(1);
  const unitsim::Bytes before = Item(kPumpUnit, kProgrammiDimmerPompe);
  Answers.push_back([&](QDialog& dialog) {
    auto& editor = dynamic_cast<TFormGraficoPompeD&>(dialog);
    ASSERT_EQ(editor.Charts().size(), 2u);
    EXPECT_TRUE(editor.Charts()[0]->SelectedLook());
    QTest::keyClick(&editor, Qt::Key_Down);
    EXPECT_TRUE(editor.Charts()[1]->SelectedLook());
    QTest::keyClick(&editor, Qt::Key_Up);
    EXPECT_TRUE(editor.Charts()[0]->SelectedLook());
    QTest::keyClick(&editor, Qt::Key_Return);  // editing: the arrows do nothing
    ASSERT_TRUE(editor.Editing());
    QTest::keyClick(&editor, Qt::Key_Down);
    EXPECT_TRUE(editor.Charts()[0]->SelectedLook());
    ClickButton(editor, "ButtonCancelNewPompaD");
    editor.TimeInizio().setTime(QTime(8, 0));
    editor.TimeFine().setTime(QTime(8, 0));
    // The period 08:00 to 08:00 is empty. The editor test meets the refusal on the button that
    // ends an edit; here it comes from the one that accepts the dialog, which must stay open.
    ClickButton(editor, "ButtonConfermaPompa");
    EXPECT_EQ(Ui.Messages.back().text, Text(792));
    EXPECT_TRUE(editor.isVisible());
    ClickButton(editor, "ButtonAnnullaPompa");
  });
  const std::size_t from = LogSize();
  ClickButton(Page(), "ButtonModificaProgrammaPompaD");
  EXPECT_EQ(FramesTo(from, kPumpUnit), 0u);
  EXPECT_EQ(Item(kPumpUnit, kProgrammiDimmerPompe), before);
  EXPECT_EQ(Page().GridRows().RowCount(), 2);
}

// The older controller keeps no manual levels: they go to the unit.
void OlderController(unitsim::SystemFixture& system) {
  DimmerPumps(system);
  UnitAt(system, kController).identity.versionMinor = 0;
  UnitAt(system, kController).identity.versionMajor = 7;
}

// Runs the same setup over the version 7.0 controller. Inherited tests are not repeated: only
// TEST_F cases named after this class use it.
class OlderControllerTest : public DimmerPumpPageTest {
 protected:
  OlderControllerTest() : DimmerPumpPageTest(OlderController) {}
};

// Row 3 is pump D, whose mode can be chosen. The values are the same as on the newer controller,
// 255 and 100, but they are read at unit 9, one byte a pump.
TEST_F(OlderControllerTest, ModesWriteTheUnitsOwnManualLevels) {
  ChooseMode(3, 4);
  EXPECT_EQ(Item(kPumpUnit, kDimmerPompaManuale).at(3), 255);
  ChooseMode(3, 0);
  EXPECT_EQ(Item(kPumpUnit, kDimmerPompaManuale).at(3), 100);
}

}  // namespace
}  // namespace reefdesk::test
