// The dosing-pump page over the simulated system: the tree and programme
// grid, the programme dialog with its single transfer, duplicate and cancel,
// enabling a pump and the manual dose, each read back from the unit's memory
// in the simulator.
#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QMessageBox>
#include <QTimeEdit>
#include <QToolButton>
#include <cmath>
#include <deque>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "dosing_rows.h"
#include "dosingpumps_page.h"
#include "form_prog_pompa.h"

namespace reefdesk::test {
namespace {

constexpr std::uint8_t kPumpUnit = 6;
constexpr std::uint16_t kDoseManuale = 1;
constexpr std::uint16_t kProgrammiPompe = 4;
constexpr std::uint16_t kMaxMillilitri = 6;
constexpr std::uint16_t kAbilitazionePompe = 9;
// One byte for the pump and five words, 1 + 5 * 2.
constexpr std::size_t kRowBytes = 11;
constexpr int kRows = 16;
constexpr int kLastDayOf2024 = 9131;  // days after 2000-01-01

using TRow = std::array<int, 6>;

unitsim::DataItem& PumpItem(unitsim::SystemFixture& system, std::uint16_t code) {
  for (auto& unit : system.units)
    if (unit->identity.address == kPumpUnit) return unit->items.at(code);
  throw std::logic_error("no dosing unit");
}

// The inverse of UnitRow: the first field is one byte, the others two, low byte first, so 0x8005
// becomes 0x05, 0x80.
unitsim::Bytes RowBytes(const TRow& row) {
  unitsim::Bytes bytes{static_cast<std::uint8_t>(row[0])};
  for (std::size_t f = 1; f < row.size(); ++f) {
    bytes.push_back(static_cast<std::uint8_t>(row[f]));
    bytes.push_back(static_cast<std::uint8_t>(row[f] >> 8));
  }
  return bytes;
}

// Pump A: a single diluted dose and one every two months; pump B: a weekly
// dose on Monday and Wednesday and one every two days; the other rows free.
// Pump A is disabled with its extra bit 6 set; the largest doses differ.
void PumpPrograms(unitsim::SystemFixture& system) {
  unitsim::Bytes& table = PumpItem(system, kProgrammiPompe).value;
  // Fields are pump from 0, millilitres, day, start in 2-second units, interval in hours and
  // dilution in minutes. 36000 is 20:00, and 1440 hours are two months of 720. With bit 15 set,
  // the interval is a set of weekdays instead: the low byte of 0x8005 has bits 0 and 2, Monday and
  // Wednesday.
  const std::vector<TRow> rows = {{0, 5, kLastDayOf2024, 16230, 0, 90},
                                  {0, 10, kLastDayOf2024, 36000, 1440, 0},
                                  {1, 8, kLastDayOf2024, 1800, 0x8005, 0},
                                  {1, 3, kLastDayOf2024, 900, 48, 0}};
  table.clear();
  // Rows 0 to 3 are used and 4 to 15 are free, marked by 255 as pump, so the tests look for a new
  // programme in row 4.
  for (int r = 0; r < kRows; ++r) {
    const unitsim::Bytes bytes =
        RowBytes(r < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(r)]
                                                   : TRow{255, 0, 0, 0, 0, 0});
    table.insert(table.end(), bytes.begin(), bytes.end());
  }
  // One byte a pump. Bit 7 disables: 0xC3 is bits 7 and 6 over 0x03, and that 0x03 must survive
  // the switching.
  PumpItem(system, kAbilitazionePompe).value = {0xC3, 0x03, 0x01, 0x00};
  PumpItem(system, kMaxMillilitri).value = {200, 150, 100, 50};
}

// The page's buttons act on the pump chosen in the tree, so a test calls ClickPump before
// ClickButton. What was written is then decoded from the unit's table by UnitRow.
class DosingPageTest : public ConnectedWindowTest {
 protected:
  explicit DosingPageTest(const TSimulatedSystem::TFixturePatch& patch = PumpPrograms)
      : ConnectedWindowTest("full-system.json", patch) {}

  void SetUp() override {
    ConnectedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ConnectForPolling();
    if (HasFatalFailure()) return;
    for (int cycle = 0; cycle < 8; ++cycle) PollCycle();
    // Answers are used up in the order they were queued, one for each dialog that opens. A dialog
    // with no answer left fails the test by name, so a test that queues nothing also proves that
    // none appeared.
    Ui.Script = [this](QDialog& dialog) {
      ASSERT_FALSE(Answers.empty()) << "unexpected dialog " << dialog.objectName().toStdString();
      auto answer = std::move(Answers.front());
      Answers.pop_front();
      answer(dialog);
    };
    Window->Action("ActionPompe").trigger();
    QCoreApplication::processEvents();
  }

  TDosingPumpPage& Page() {
    return dynamic_cast<TDosingPumpPage&>(*Window->findChild<QWidget*>(QStringLiteral("TabPompe")));
  }
  QString Text(int number) { return UiText(*Module->Translator, number); }

  // Clicks the tree's node of pump (1-based) of the first unit.
  void ClickPump(int pump) {
    QTreeWidget& tree = Page().TreeViewPompe();
    QTreeWidgetItem* node = tree.topLevelItem(0)->child(pump - 1);
    ASSERT_NE(node, nullptr);
    // visualItemRect gives a point inside the viewport only for an item scrolled into view, so
    // this comes before the click.
    tree.scrollToItem(node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
    ASSERT_EQ(Module->FPump, pump);
  }
  void ClickButton(const char* name) {
    auto* button = Page().findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  unitsim::Bytes Item(std::uint16_t code) {
    return System.Simulator().itemValue(kPumpUnit, code).value_or(unitsim::Bytes{});
  }
  // Field f lies in bytes 2f - 1 and 2f of its row, the start (f = 3) in 5 and 6. at() throws when
  // the table is shorter than the row asked for.
  TRow UnitRow(int row) {
    const unitsim::Bytes table = Item(kProgrammiPompe);
    const std::size_t at = static_cast<std::size_t>(row) * kRowBytes;
    TRow fields{table.at(at)};
    for (std::size_t f = 1; f < 6; ++f)
      fields[f] = table.at(at + 2 * f - 1) | table.at(at + 2 * f) << 8;
    return fields;
  }
  std::size_t LogSize() { return System.Simulator().frameLog().size(); }
  std::vector<std::string> FramesToPumps(std::size_t from) {
    std::vector<std::string> frames;
    const auto log = System.Simulator().frameLog();
    const std::string prefix = "pc> " + std::to_string(kPumpUnit) + " ";
    for (std::size_t i = from; i < log.size(); ++i)
      if (log[i].text.rfind(prefix, 0) == 0) frames.push_back(log[i].text);
    return frames;
  }
  // The controller's date as days after 2000-01-01.
  int ControllerDay() { return static_cast<int>(std::floor(Module->GetControllerDate())) - 36526; }

  std::deque<std::function<void(QDialog&)>> Answers;
};

TEST_F(DosingPageTest, TreeAndGridShowThePumpsAndTheirProgrammes) {
  QTreeWidget& tree = Page().TreeViewPompe();
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* unit = tree.topLevelItem(0);
  ASSERT_EQ(unit->childCount(), 4);
  for (int pump = 0; pump < 4; ++pump)
    EXPECT_EQ(unit->child(pump)->text(0), QString(QChar(u'A' + pump)));
  EXPECT_EQ(Page().PageControlPompe().currentWidget(), &Page().TabDispositiviPompe());
  ClickPump(1);
  EXPECT_EQ(Page().PageControlPompe().currentWidget(), &Page().TabUscitaPompa());
  TStringGrid& grid = Page().StringGridPompe();
  // Row 0 is the heading, so pump A's two programmes make three rows. Cells takes the column
  // first: Cells(3, 1) is the start of the first programme, 16230 * 2 s = 09:01.
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cells(3, 1), "09h.01m");
  EXPECT_EQ(grid.Cells(6, 1), "01h.30m");
  EXPECT_EQ(grid.Cells(5, 2), "2 " + Text(251));
  EXPECT_EQ(grid.Cells(2, 0), Text(431));
  ClickPump(2);
  EXPECT_EQ(grid.Cells(4, 1), Text(122) + " " + Text(124));
  EXPECT_EQ(grid.Cells(5, 2), "2 " + Text(252));
  EXPECT_EQ(Page().EditManuale().MaxValue(), 150);
  ClickPump(3);
  EXPECT_FALSE(Page().PageAction("ActionPumpModify").isEnabled());
  EXPECT_FALSE(Page().PageAction("ActionPumpDelete").isEnabled());
  EXPECT_FALSE(Page().PageAction("ActionPumpDuplicate").isEnabled());
  EXPECT_TRUE(Page().PageAction("ActionPumpInsert").isEnabled());
}

TEST_F(DosingPageTest, ANewProgrammeIsOneTransferOfTheWholeRow) {
  ClickPump(3);
  // Taken from the controller's clock, not the PC's, as the dialog starts on that day: its date
  // plus one day has to equal this.
  const int tomorrow = ControllerDay() + 1;
  Answers.push_back([&](QDialog& dialog) {
    auto& form = dynamic_cast<TFormProgPompa&>(dialog);
    EXPECT_EQ(form.ComboTipoProg().currentIndex(), 0);
    QTest::keyClick(&form.ComboTipoProg(), Qt::Key_Down);  // repeating
    form.DatePicker().setFocus();
    form.DatePicker().setDate(form.DatePicker().date().addDays(1));
    form.TimeOra().setFocus();
    // The seconds are dropped: 14:35 is 52500 s and is stored as 26250, where 14:35:50 would give
    // 26275.
    form.TimeOra().setTime(QTime(14, 35, 50));
    QTest::keyClick(&form.ComboScadenza(), Qt::Key_Down);  // days
    form.EditScadenza().selectAll();
    QTest::keyClicks(&form.EditScadenza(), "3");
    form.EditMillilitri().selectAll();
    QTest::keyClicks(&form.EditMillilitri(), "25");
    QCheckBox& diluted = form.CheckDosaturaDiluita();
    // Clicked near the left edge, where the box is drawn; the middle of a wide widget may lie
    // beyond its text and do nothing.
    QTest::mouseClick(&diluted, Qt::LeftButton, {}, QPoint(6, diluted.height() / 2));
    EXPECT_TRUE(form.TimeDiluizione().isEnabled());
    form.TimeDiluizione().setTime(QTime(1, 30));
    QTest::mouseClick(&form.ButtonOk(), Qt::LeftButton);
  });
  const std::size_t from = LogSize();
  ClickButton("ButtonPumpInsert");
  ASSERT_TRUE(Answers.empty());
  EXPECT_EQ(FramesToPumps(from).size(), 1u) << "the row goes in one transfer";
  // Row 4 is the first free one. The pump is 2 because the table counts from 0 and the tree from
  // 1, and 3 days are 72 hours.
  EXPECT_EQ(UnitRow(4), (TRow{2, 25, tomorrow, 26250, 72, 90}));
  EXPECT_EQ(Page().StringGridPompe().Cells(5, 1), "3 " + Text(252));
  // The selection holds the row of the unit's table, 4, not the grid's row, which is 1.
  EXPECT_EQ(Page().PumpProgramSelection, 4);
}

TEST_F(DosingPageTest, DuplicateWritesTheCopyOnlyOnOk) {
  // Pump B's first programme, the weekly one in row 2, becomes the source; the dialog shows its
  // mask 0x05 without bit 15.
  ClickPump(2);
  const TRow before = UnitRow(4);
  Answers.push_back([](QDialog& dialog) {
    auto& form = dynamic_cast<TFormProgPompa&>(dialog);
    EXPECT_EQ(form.ComboTipoProg().currentIndex(), 2) << "the source's values";
    EXPECT_EQ(form.WeekdayBoxes().Mask(), 0x05);
    QTest::mouseClick(&form.ButtonCancel(), Qt::LeftButton);
  });
  std::size_t from = LogSize();
  ClickButton("ButtonPumpDuplicate");
  EXPECT_TRUE(FramesToPumps(from).empty()) << "cancel sends nothing";
  EXPECT_EQ(UnitRow(4), before);
  // Objects(0, 0) holds the number of the pump's programmes, 2 before the copy and 3 after.
  EXPECT_EQ(Page().StringGridPompe().Objects(0, 0), 2);

  Answers.push_back([](QDialog& dialog) {
    QTest::mouseClick(&dynamic_cast<TFormProgPompa&>(dialog).ButtonOk(), Qt::LeftButton);
  });
  from = LogSize();
  ClickButton("ButtonPumpDuplicate");
  EXPECT_EQ(FramesToPumps(from).size(), 1u);
  const TRow copy = UnitRow(4);
  EXPECT_EQ(copy[0], 1);
  EXPECT_EQ(copy[1], 8);
  EXPECT_EQ(copy[4], 0x8005);
  EXPECT_EQ(Page().StringGridPompe().Objects(0, 0), 3);
}

// Each try gets past the check that refused the one before, so the next is reached: no dose, then
// a dose with yesterday's date, then a weekly programme without a day. That gives the three texts
// in this order.
TEST_F(DosingPageTest, RefusalsKeepTheDialogOpenAndWriteNothing) {
  ClickPump(3);
  std::vector<QString> refusals;
  Answers.push_back([&](QDialog& dialog) {
    auto& form = dynamic_cast<TFormProgPompa&>(dialog);
    QTest::mouseClick(&form.ButtonOk(), Qt::LeftButton);  // no dose
    form.EditMillilitri().selectAll();
    QTest::keyClicks(&form.EditMillilitri(), "5");
    form.DatePicker().setDate(form.DatePicker().date().addDays(-1));
    QTest::mouseClick(&form.ButtonOk(), Qt::LeftButton);  // yesterday
    form.ComboTipoProg().setCurrentIndex(2);
    form.WeekdayBoxes().SetMask(0);
    QTest::mouseClick(&form.ButtonOk(), Qt::LeftButton);  // no day
    EXPECT_TRUE(form.isVisible());
    for (const auto& message : Ui.Messages) refusals.push_back(message.text);
    QTest::keyClick(&form, Qt::Key_Escape);
  });
  const std::size_t from = LogSize();
  ClickButton("ButtonPumpInsert");
  EXPECT_EQ(refusals, (std::vector<QString>{Text(446), Text(447), Text(448)}));
  EXPECT_TRUE(FramesToPumps(from).empty());
}

// Switching on takes 0xC3 to 0x03, clearing bits 7 and 6; switching off sets bit 7 alone and gives
// 0x83. Bit 6 does not come back, and the low bits stay as they were.
TEST_F(DosingPageTest, EnablingTogglesBitSevenAndClearsBitSix) {
  ClickPump(1);
  QAction& enable = Page().PageAction("ActionPumpEnable");
  EXPECT_FALSE(enable.isChecked());
  EXPECT_EQ(enable.text(), Text(575));
  ClickButton("SpeedButton1");
  EXPECT_EQ(Item(kAbilitazionePompe).at(0), 0x03);
  EXPECT_TRUE(enable.isChecked());
  EXPECT_EQ(enable.text(), Text(576));
  ClickButton("SpeedButton1");
  EXPECT_EQ(Item(kAbilitazionePompe).at(0), 0x83);
}

TEST_F(DosingPageTest, AManualDoseLandsAndOnlyASentOneIsTold) {
  ClickPump(2);
  Page().EditManuale().selectAll();
  QTest::keyClicks(&Page().EditManuale(), "12");
  ClickButton("ButtonEseguiManuale");
  EXPECT_EQ(Item(kDoseManuale).at(1), 12);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(449));
  // Emptied so that the first dose's message cannot be taken for one about the second.
  Ui.Messages.clear();
  // Queued before the click so that the second dose meets it; the unit must then not hold 7, and
  // the message of a sent dose must not appear. Other messages may.
  ASSERT_TRUE(System.Simulator().queueFault(kPumpUnit, {unitsim::FaultKind::kReplyCode, 147, 4}));
  Page().EditManuale().selectAll();
  QTest::keyClicks(&Page().EditManuale(), "7");
  ClickButton("ButtonEseguiManuale");
  EXPECT_NE(Item(kDoseManuale).at(1), 7);
  for (const TRecordedMessage& message : Ui.Messages) EXPECT_NE(message.text, Text(449));
}

}  // namespace
}  // namespace reefdesk::test
