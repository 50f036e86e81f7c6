// The sequences page over the simulated system: tabs, step grid, the step
// dialog and the question about steps on missing units, each command read
// back from the controller's memory in the simulator.
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimeEdit>
#include <QToolButton>
#include <algorithm>
#include <deque>

#include "connected_window_fixture.h"
#include "form_fase_sequenza.h"
#include "sequence_step_choices.h"
#include "sequence_tab_bar.h"
#include "sequences_page.h"
#include "string_grid.h"
#include "time_pickers.h"

namespace reefdesk::test {
namespace {

// Works the sequences page with keys, clicks and dialogs and reads the outcome from the simulated
// controller's step and name tables. A patch function fills those tables before the window
// connects; SetUp then connects, polls, and installs a script that hands each dialog the next
// entry of Answers. A test therefore queues its answers, in order, before the action that opens
// the dialogs, and a dialog without an answer fails it. UsedRows and Name show what was stored,
// FramesTo what was sent. The derived fixtures differ in their patch alone.
constexpr std::uint8_t kController = 238;
constexpr std::uint16_t kNomiSequenze = 57;
constexpr std::uint16_t kDefinizioneSequenze = 58;
constexpr std::uint16_t kNomiDispositivi = 4;
// A step row is the sequence number, the kind, two bytes whose use depends on the kind, and a
// value word with its low byte first. 255 as the sequence number marks a free row.
constexpr std::size_t kRowBytes = 6;
// A name has 15 usable bytes; the last one stays for the ending zero.
constexpr std::size_t kNameRoom = 16;
// 22 bytes of name, then the unit's address and the element within the unit.
constexpr std::size_t kNameRecord = 24;

using TRow = std::array<int, 5>;

// Returns a reference into the fixture, so callers change the item in place. A fixture without the
// controller or without the item throws and does not go on with an empty table.
unitsim::DataItem& ControllerItem(unitsim::SystemFixture& system, std::uint16_t code) {
  for (auto& unit : system.units)
    if (unit->identity.address == kController) return unit->items.at(code);
  throw std::logic_error("no controller");
}

// Replaces the whole step table by rows, which start at the first entry without gaps. The caller
// keeps to the table's size; it is not checked here.
void PutRows(unitsim::SystemFixture& system, const std::vector<TRow>& rows) {
  unitsim::Bytes& table = ControllerItem(system, kDefinizioneSequenze).value;
  for (std::size_t at = 0; at < table.size(); at += kRowBytes) {
    std::fill(table.begin() + static_cast<long>(at),
              table.begin() + static_cast<long>(at + kRowBytes), 0);
    // Free rows are zero but for the mark in their first byte.
    table[at] = 255;
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const TRow& row = rows[r];
    for (int f = 0; f < 4; ++f)
      table[r * kRowBytes + static_cast<std::size_t>(f)] =
          static_cast<std::uint8_t>(row[static_cast<std::size_t>(f)]);
    // The value can exceed one byte: 600 is stored as 0x58, 0x02.
    table[r * kRowBytes + 4] = static_cast<std::uint8_t>(row[4]);
    table[r * kRowBytes + 5] = static_cast<std::uint8_t>(row[4] >> 8);
  }
}

// The name has to be shorter than kNameRoom to keep its ending zero. The room is cleared first, so
// no end of a longer old name remains.
void PutName(unitsim::SystemFixture& system, int sequence, const std::string& name) {
  unitsim::Bytes& names = ControllerItem(system, kNomiSequenze).value;
  const auto start =
      names.begin() + static_cast<long>(static_cast<std::size_t>(sequence) * kNameRoom);
  std::fill(start, start + static_cast<long>(kNameRoom), 0);
  std::copy(name.begin(), name.end(), start);
}

// Names a pump or channel: the first free record of NomiDispositivi.
void PutDeviceName(unitsim::SystemFixture& system, int address, int element,
                   const std::string& name) {
  unitsim::Bytes& records = ControllerItem(system, kNomiDispositivi).value;
  for (std::size_t at = 0; at + kNameRecord <= records.size(); at += kNameRecord) {
    // An address of 255 marks a free record. Names the fixture brings along are kept, and if no
    // record is free nothing is written.
    if (records[at + 22] != 255) continue;
    std::fill(records.begin() + static_cast<long>(at), records.begin() + static_cast<long>(at + 22),
              0);
    std::copy(name.begin(), name.end(), records.begin() + static_cast<long>(at));
    records[at + 22] = static_cast<std::uint8_t>(address);
    records[at + 23] = static_cast<std::uint8_t>(element);
    return;
  }
}

// The fixture's sequences 0 (wait, outlet, sensor with a longest wait,
// dose) and 2 (light, wait; its name empty), and beside them sequence 3: an
// outlet of the power unit the tests silence, a dose on pump B with a name of
// its own, a dimmable pump at 80% and back to its programme, a door switch
// with a longest wait; sequence 4 holds a step of kind 4.
void ServiceSequences(unitsim::SystemFixture& system) {
  // A sensor step with a longest wait takes two rows: a kind 0 row with 1 in both middle bytes and
  // the seconds, then the sensor's row. Sequence 3 so has five steps in six rows, at indexes 7 to
  // 12 of the 15; several tests below rely on these positions.
  PutRows(system, {{0, 0, 0, 0, 60},
                   {0, 1, 0, 3, 1},
                   {0, 0, 1, 1, 600},
                   {0, 2, 0, 1, 250},
                   {0, 3, 0, 1, 10},
                   {2, 5, 0, 15, 50},
                   {2, 0, 0, 0, 120},
                   {3, 1, 3, 0, 1},
                   {3, 3, 0, 1, 25},
                   {3, 7, 0, 1, 80},
                   {3, 7, 0, 0, 255},
                   {3, 0, 1, 1, 90},
                   {3, 2, 6, 0, 1},
                   {4, 0, 0, 0, 30},
                   {4, 4, 0, 0, 0}});
  PutName(system, 3, "Service");
  PutName(system, 4, "Broken");
  // Elements count from 1 in the name records, as 0 stands for the unit itself: element 2 of unit
  // 6 is pump B.
  PutDeviceName(system, 6, 2, "Calcium");
  PutDeviceName(system, 9, 2, "Left stream");
}

class SequencePageTest : public ConnectedWindowTest {
 protected:
  explicit SequencePageTest(const TSimulatedSystem::TFixturePatch& patch = ServiceSequences)
      : ConnectedWindowTest("full-system.json", patch) {}

  void SetUp() override {
    ConnectedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ConnectForPolling();
    if (HasFatalFailure()) {
      // The boxes recorded while connecting are added to the failure, since they tell why the
      // connection did not come about.
      for (const TRecordedMessage& message : Ui.Messages)
        ADD_FAILURE() << "box: " << message.text.toStdString();
      return;
    }
    // Whether a unit is available comes out of the polling, so a few cycles run before a page asks
    // for it.
    for (int cycle = 0; cycle < 8; ++cycle) PollCycle();
    // Installed after connecting, so that dialogs of the connection do not use up a test's
    // answers.
    Ui.Script = [this](QDialog& dialog) {
      ASSERT_FALSE(Answers.empty()) << "unexpected dialog " << dialog.objectName().toStdString();
      // The answer leaves the queue before it runs: a further dialog opened while it is at work
      // then finds its own answer at the front.
      auto answer = std::move(Answers.front());
      Answers.pop_front();
      answer(dialog);
    };
  }

  TSequencePage& Page() {
    return dynamic_cast<TSequencePage&>(
        *Window->findChild<QWidget*>(QStringLiteral("TabSequenze")));
  }
  TSequenceTabBar& Tabs() { return Page().TabControlProgCons(); }
  TStringGrid& Grid() { return Page().StringGridProgrammiConsecutivi(); }

  void OpenPage() {
    Window->Action("ActionSequenze").trigger();
    QCoreApplication::processEvents();
  }

  // The sequence numbers in tab order. Numbers may have gaps, so tab 1 can stand for sequence 2.
  std::vector<int> TabSequences() {
    std::vector<int> sequences;
    for (int tab = 0; tab < Tabs().count(); ++tab) sequences.push_back(Tabs().Sequence(tab));
    return sequences;
  }

  // The rows in use as the simulator holds them. Reading stops at the first free row, so the
  // result relies on the page keeping the table without gaps.
  std::vector<TRow> UsedRows() {
    const unitsim::Bytes table = System.Simulator()
                                     .itemValue(kControllerAddress, kDefinizioneSequenze)
                                     .value_or(unitsim::Bytes{});
    std::vector<TRow> rows;
    for (std::size_t at = 0; at + kRowBytes <= table.size() && table[at] != 255; at += kRowBytes)
      rows.push_back({table[at], table[at + 1], table[at + 2], table[at + 3],
                      table[at + 4] | table[at + 5] << 8});
    return rows;
  }

  // The name's bytes up to the first zero, or the full room if there is none. They are in the
  // controller's code page, not UTF-8.
  std::string Name(int sequence) {
    const unitsim::Bytes names =
        System.Simulator().itemValue(kControllerAddress, kNomiSequenze).value_or(unitsim::Bytes{});
    const auto start =
        names.begin() + static_cast<long>(static_cast<std::size_t>(sequence) * kNameRoom);
    return std::string(start, std::find(start, start + static_cast<long>(kNameRoom), 0));
  }

  // The frames the PC sent to address since log position from. The blank that ends the prefix
  // keeps address 3 from matching 38.
  std::vector<std::string> FramesTo(std::size_t from, int address) {
    std::vector<std::string> frames;
    const auto log = System.Simulator().frameLog();
    const std::string prefix = "pc> " + std::to_string(address) + " ";
    for (std::size_t i = from; i < log.size(); ++i)
      if (log[i].text.rfind(prefix, 0) == 0) frames.push_back(log[i].text);
    return frames;
  }
  // Taken just before an action, this is the starting point for FramesTo.
  std::size_t LogSize() { return System.Simulator().frameLog().size(); }

  // Answers of the dialogs to come, in order.
  static std::function<void(QDialog&)> TypeName(const QString& name) {
    // The name is captured by value, as the answer runs long after this function has returned.
    return [name](QDialog& dialog) {
      auto* edit = dialog.findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      // With the whole text selected, the first key replaces the name the dialog offers.
      edit->selectAll();
      // Letters beyond ASCII come as the keyboard gives them: a key event
      // carrying the text.
      for (const QChar c : name)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::keyClick(edit, Qt::Key_Return);
    };
  }
  // The lambda keeps the bare pointer, so button has to outlive the queue; a string literal does.
  static std::function<void(QDialog&)> Click(const char* button) {
    return [button](QDialog& dialog) {
      auto* push = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
      ASSERT_NE(push, nullptr) << button;
      QTest::mouseClick(push, Qt::LeftButton);
    };
  }
  // If text is given, it receives the question before the button is clicked, and must still exist
  // when the dialog runs. The cast to a reference throws if the dialog is no message box.
  static std::function<void(QDialog&)> Box(QMessageBox::StandardButton button, QString* text) {
    return [button, text](QDialog& dialog) {
      auto& box = dynamic_cast<QMessageBox&>(dialog);
      if (text) *text = box.text();
      QTest::mouseClick(box.button(button), Qt::LeftButton);
    };
  }
  static std::function<void(QDialog&)> Escape() {
    return [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); };
  }

  // Picks the entry of a closed combo box whose object is wanted with the
  // arrow keys, as the user does.
  static void PickByKeys(QComboBox& combo, int wanted) {
    const int index = combo.findData(wanted);
    ASSERT_GE(index, 0) << combo.objectName().toStdString() << " has no " << wanted;
    combo.setFocus();
    while (combo.currentIndex() > index) QTest::keyClick(&combo, Qt::Key_Up);
    while (combo.currentIndex() < index) QTest::keyClick(&combo, Qt::Key_Down);
  }
  // Types the six digits hhmmss into a time picker from its first section.
  static void TypeTime(QTimeEdit& picker, const QString& digits) {
    picker.setFocus(Qt::TabFocusReason);
    picker.setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(&picker, digits);
  }

  QString Text(int number) { return UiText(*Module->Translator, number); }

  // Answers for the dialogs to come, the next one at the front. What is left over at the end does
  // not fail a test by itself.
  std::deque<std::function<void(QDialog&)>> Answers;
};

TEST_F(SequencePageTest, AnUnnamedSequenceIsAskedOnceAndListedOnce) {
  // Sequence 2 has steps but no name, and opening the page asks for one; the answer has to be
  // waiting by then.
  Answers.push_back(TypeName(QStringLiteral("Evening")));
  OpenPage();
  EXPECT_EQ(Ui.DialogsRun, 1);
  EXPECT_EQ(TabSequences(), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(Name(2), "Evening");
  EXPECT_EQ(Tabs().tabText(1), "Evening");
}

TEST_F(SequencePageTest, CellsShowEveryKindAndUnknownUnits) {
  Answers.push_back(Escape());  // the unnamed sequence 2 gets its default name
  OpenPage();
  // Sequences count from 0 and default names from 1, so sequence 2 becomes number 3.
  EXPECT_EQ(Name(2), (Text(786) + QStringLiteral("3")).toStdString());
  Tabs().setCurrentIndex(2);  // sequence 3
  const TSequenceGridRows& rows = Page().GridRows();
  ASSERT_EQ(rows.StepCount(), 5) << "the longest wait folds into its sensor step";
  // One row more than there are steps, for the heading.
  EXPECT_EQ(Grid().RowCount(), 6);
  EXPECT_EQ(rows.Row(2)->Cells[3], Module->FormatPumpUnitName(Module->GetDeviceName(6, 0), 0) +
                                       QStringLiteral("  B - Calcium"));
  // Row counts from 1, below the heading; row 2 is the dose on pump B.
  EXPECT_EQ(rows.Row(2)->Cells[2], "25ml");
  EXPECT_EQ(rows.Row(3)->Cells[2], "80%");
  EXPECT_TRUE(rows.Row(3)->Cells[3].endsWith(QStringLiteral("  P02 - Left stream")));
  // The fourth step sets the pump back to its programme and shows a text in place of a percentage.
  EXPECT_EQ(rows.Row(4)->Cells[2], Text(1072));
  // The longest wait of 90 s appears on the sensor's own line.
  EXPECT_EQ(rows.Row(5)->Cells[4], "1m30s");
  // FirstRow is the row of the longest wait, KindRow the sensor's row right behind it. Deleting or
  // moving the step has to take both.
  EXPECT_EQ(rows.Row(5)->FirstRow + 1, rows.Row(5)->KindRow);
  // Sequence 4's kind-4 step asks about its invalid steps; Annulla keeps all.
  const std::vector<TRow> before = UsedRows();
  Answers.push_back(Click("ButtonAnnulla"));
  Tabs().setCurrentIndex(3);
  EXPECT_EQ(UsedRows(), before);
  ASSERT_EQ(Page().GridRows().StepCount(), 2);
  const TSequenceGridRow& unknown = *Page().GridRows().Row(2);
  EXPECT_FALSE(unknown.Valid);
  // Column 0 is left out; the columns that describe the step show the marks.
  for (int col = 1; col < 5; ++col) EXPECT_EQ(unknown.Cells[static_cast<std::size_t>(col)], "???");
}

TEST_F(SequencePageTest, ANewSequenceTakesTheFreeNumberBetweenAndItsFirstStep) {
  Answers.push_back(Escape());
  OpenPage();
  const std::size_t rowsBefore = UsedRows().size();
  // A new sequence asks twice, for its name and then for its first step, so two answers are
  // queued.
  Answers.push_back(TypeName(QStringLiteral("Night")));
  Answers.push_back(Click("ButtonOk"));  // a wait of the default 10 s
  QTest::mouseClick(Page().findChild<QToolButton*>("ButtonProgramSequenzaInsert"), Qt::LeftButton);
  EXPECT_EQ(TabSequences(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Name(1), "Night");
  const std::vector<TRow> rows = UsedRows();
  ASSERT_EQ(rows.size(), rowsBefore + 1);
  // Rows stay sorted by sequence: the new one follows the five rows of sequence 0.
  EXPECT_EQ(rows[5], (TRow{1, 0, 0, 0, 10}));
  // Cancelling the name, or the first step, leaves the next number unnamed.
  for (bool cancelName : {true, false}) {
    Answers.push_back(cancelName ? Escape() : TypeName(QStringLiteral("Later")));
    if (!cancelName) Answers.push_back(Click("ButtonAnnulla"));
    QTest::mouseClick(Page().findChild<QToolButton*>("ButtonProgramSequenzaInsert"),
                      Qt::LeftButton);
    EXPECT_EQ(Name(5), "") << cancelName;
    EXPECT_EQ(UsedRows().size(), rowsBefore + 1);
  }
}

TEST_F(SequencePageTest, TheDeleteKeyDeletesTheStepInOneTransfer) {
  Answers.push_back(Escape());
  OpenPage();
  Grid().setFocus();
  QTest::keyClick(&Grid(), Qt::Key_Down);  // step 2, the outlet
  // Steps count from 0, and the page opens with the first one selected.
  ASSERT_EQ(Module->FSequenceStep, 1);
  QString question;
  Answers.push_back(Box(QMessageBox::Yes, &question));
  // Noted after the page has opened, so that just the frames of the delete are counted.
  const std::size_t from = LogSize();
  QTest::keyClick(&Grid(), Qt::Key_Delete);
  EXPECT_EQ(question, Text(790));
  const std::vector<std::string> frames = FramesTo(from, kControllerAddress);
  ASSERT_EQ(frames.size(), 1u);
  // 238 is the controller's address, and 3A is 58, the code of the step table.
  EXPECT_EQ(frames[0].rfind("pc> 238 C7 1A 3A ", 0), 0u) << frames[0];
  const std::vector<TRow> rows = UsedRows();
  // The rows behind the deleted step have moved up by one; the longest wait of the sensor step now
  // stands at index 1.
  EXPECT_EQ(rows[1], (TRow{0, 0, 1, 1, 600}));
  EXPECT_EQ(Page().GridRows().StepCount(), 3);
}

TEST_F(SequencePageTest, ASilentPowerUnitTurnsItsSequencesTabRedUntilItAnswersAgain) {
  Answers.push_back(Escape());
  OpenPage();
  constexpr int kService = 2;  // the tab of sequence 3
  ASSERT_EQ(Tabs().Sequence(kService), 3);
  // The tab's look as painted: red behind the caption, the warning picture
  // at its left.
  struct TLook {
    bool red = false;
    bool picture = false;
  };
  // Samples the painted tab: a pixel near its upper right corner tells the background, and the 16
  // by 16 area at the left is searched for pixels that are not red. The picture is looked for only
  // on a red tab, as on a plain one each pixel would count.
  auto look = [this](int tab) {
    const QImage image = Tabs().grab().toImage();
    const QRect rect = Tabs().tabRect(tab);
    auto isRed = [](const QColor& pixel) {
      return pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
    };
    TLook seen;
    seen.red = isRed(image.pixelColor(rect.right() - 3, rect.top() + 3));
    const int top = rect.top() + (rect.height() - 16) / 2;
    for (int y = top; y < top + 16; ++y)
      for (int x = rect.left() + 5; x < rect.left() + 21; ++x)
        seen.picture = seen.picture || (seen.red && !isRed(image.pixelColor(x, y)));
    return seen;
  };
  QCoreApplication::processEvents();
  // The tab has to lie wholly within the bar, or the grabbed image would not contain the pixels
  // sampled below.
  ASSERT_GT(Tabs().width(), Tabs().tabRect(kService).right());
  ASSERT_GT(Tabs().height(), Tabs().tabRect(kService).bottom());
  EXPECT_FALSE(look(kService).red);
  System.Simulator().queueFault(3, unitsim::Fault{unitsim::FaultKind::kSilence, 0, 3});
  // Polls until the unit counts as gone. The limit of eight cycles turns a unit that is never
  // given up into a failure, where an open loop would hang.
  for (int cycle = 0; cycle < 8 && Module->IsPowerUnitAvailable(3); ++cycle) PollCycle();
  ASSERT_FALSE(Module->IsPowerUnitAvailable(3));
  const TLook marked = look(kService);
  EXPECT_TRUE(marked.red);
  EXPECT_TRUE(marked.picture);
  EXPECT_FALSE(look(0).red) << "sequence 0 has no step on that unit";
  EXPECT_EQ(Tabs().tabText(kService), "Service") << "the stored name stays";
  // Coming back may take longer than dropping out, so more cycles are allowed.
  for (int cycle = 0; cycle < 60 && !Module->IsPowerUnitAvailable(3); ++cycle) PollCycle();
  ASSERT_TRUE(Module->IsPowerUnitAvailable(3));
  EXPECT_FALSE(look(kService).red);
  EXPECT_EQ(SequenceTabCaption(QStringLiteral("  Service "), false), "Service");
}

TEST_F(SequencePageTest, AModifiedStepKeepsItsPlaceAndMovesUpAndDown) {
  Answers.push_back(Escape());
  OpenPage();
  Tabs().setCurrentIndex(2);  // sequence 3: outlet, dose, pump 80%, pump programme, door
  // Grid row 2 is the second step. The rectangle serves both the selecting click and the double
  // click that opens the dialog.
  const QRect dose = Grid().CellRect(1, 2);
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, dose.center());
  ASSERT_EQ(Module->FSequenceStep, 1);
  int shownKind = -1;
  // The answer only notes the kind; it can be checked after the double click, which returns once
  // the dialog has closed.
  Answers.push_back([&shownKind](QDialog& dialog) {
    auto* kinds = dialog.findChild<QComboBox*>(QStringLiteral("ComboTipoFase"));
    shownKind = kinds->currentData().toInt();
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("EditValoreDosaggio"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "25");
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("30"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ButtonOk")), Qt::LeftButton);
  });
  QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, dose.center());
  EXPECT_EQ(shownKind, 3);
  std::vector<TRow> rows = UsedRows();
  ASSERT_EQ(rows.size(), 15u);
  // Sequence 3 starts at index 7, so its second step is at index 8.
  EXPECT_EQ(rows[8], (TRow{3, 3, 0, 1, 30})) << "step 2 of the sequence stays step 2";
  EXPECT_EQ(Module->FSequenceStep, 1);
  // The step changes places with the one before it, and the selection goes with it: a second click
  // would move the same step on.
  QTest::mouseClick(Page().findChild<QToolButton*>("ButtonStepUp"), Qt::LeftButton);
  rows = UsedRows();
  EXPECT_EQ(rows[7], (TRow{3, 3, 0, 1, 30}));
  EXPECT_EQ(rows[8], (TRow{3, 1, 3, 0, 1}));
  EXPECT_EQ(Module->FSequenceStep, 0);
  // The step is now the first of its sequence and cannot go further up.
  EXPECT_FALSE(Page().PageAction("ActionStepUp").isEnabled());
  QTest::mouseClick(Page().findChild<QToolButton*>("ButtonStepDown"), Qt::LeftButton);
  rows = UsedRows();
  EXPECT_EQ(rows[7], (TRow{3, 1, 3, 0, 1}));
  EXPECT_EQ(rows[8], (TRow{3, 3, 0, 1, 30}));
  EXPECT_EQ(Module->FSequenceStep, 1);
}

TEST_F(SequencePageTest, StepPickersClampTypedTimesAndADigitalSecondStateStoresTwo) {
  Answers.push_back(Escape());
  OpenPage();
  ASSERT_EQ(Module->FSequenceStep, 0);
  struct TTyped {
    const char* picker;
    int kind;
    const char* digits;
    int seconds;
  };
  // A wait runs from 1 s to 18 h (64800 s), so 19 h is cut to 18 h and 0 is raised to 1. The
  // longest wait has the same top but may be 0, which means none.
  const TTyped typed[] = {
      {"TimeDelay", 0, "000005", 5},     {"TimeDelay", 0, "000000", 1},
      {"TimeDelay", 0, "190000", 64800}, {"TimeMaxProg", 2, "190000", 64800},
      {"TimeMaxProg", 2, "000000", 0},   {"TimeMaxProg", 2, "000130", 90},
  };
  std::vector<int> shown;
  Answers.push_back([&typed, &shown](QDialog& dialog) {
    auto& kinds = *dialog.findChild<QComboBox*>(QStringLiteral("ComboTipoFase"));
    for (const TTyped& t : typed) {
      // The entries are grouped by kind, so the kind really changes just once; for the others this
      // sends no keys.
      PickByKeys(kinds, t.kind);
      auto& picker = *dialog.findChild<QTimeEdit*>(QString::fromLatin1(t.picker));
      TypeTime(picker, QString::fromLatin1(t.digits));
      // Read straight after the typing, so the limits must have been applied by then, not only on
      // OK.
      shown.push_back(PickerSeconds(picker));
    }
    // The door switch, its second state.
    PickByKeys(*dialog.findChild<QComboBox*>(QStringLiteral("ComboSensoreFase")), 6);
    auto& states = *dialog.findChild<QComboBox*>(QStringLiteral("ComboValoreFaseDigitale"));
    ASSERT_TRUE(states.isVisibleTo(&dialog));
    ASSERT_GE(states.count(), 2);
    states.setFocus();
    // One key down from the first state leads to the second. States are stored from 1, hence the 2
    // in the row below.
    QTest::keyClick(&states, Qt::Key_Down);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ButtonOk")), Qt::LeftButton);
  });
  QTest::mouseClick(Page().findChild<QToolButton*>("ButtonStepInsert"), Qt::LeftButton);
  std::vector<int> expected;
  for (const TTyped& t : typed) expected.push_back(t.seconds);
  EXPECT_EQ(shown, expected);
  const std::vector<TRow> rows = UsedRows();
  ASSERT_GE(rows.size(), 3u);
  // The new step goes in behind the selected first one, with its time-out row ahead of the sensor
  // row.
  EXPECT_EQ(rows[1], (TRow{0, 0, 1, 1, 90})) << "the time-out row";
  EXPECT_EQ(rows[2], (TRow{0, 2, 6, 0, 2}));
}

TEST_F(SequencePageTest, TheStepPickersShowTheLocalesTimeSeparator) {
  Answers.push_back(Escape());
  OpenPage();
  const QLocale before;
  // Set before the dialog is opened, as the pickers take their format from the default locale of
  // that moment.
  QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));  // "H.mm"
  QStringList formats;
  Answers.push_back([&formats](QDialog& dialog) {
    for (const char* name : {"TimeDelay", "TimeMaxProg"})
      formats << dialog.findChild<QTimeEdit*>(QString::fromLatin1(name))->displayFormat();
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  QTest::mouseClick(Page().findChild<QToolButton*>("ButtonStepInsert"), Qt::LeftButton);
  // The default locale belongs to the whole process, so it is put back for the tests that follow.
  QLocale::setDefault(before);
  // Letters in quotes are shown as they stand; the locale's separator follows the unit letter
  // within them.
  EXPECT_EQ(formats, QStringList(2, QStringLiteral("HH'h.'mm'm.'ss's'")));
}

TEST_F(SequencePageTest, TheTabsPopupMenuRenamesTheSelectedSequence) {
  Answers.push_back(Escape());
  OpenPage();
  constexpr int kService = 2;  // the tab of sequence 3
  QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, Tabs().tabRect(kService).center());
  ASSERT_EQ(Module->FSequence, 3);
  // Sequence 3 counts as number 4 in its default name.
  const QString defaultName = Text(786) + QStringLiteral("4");
  struct TRename {
    std::function<void(QDialog&)> answer;
    QString stored;
  };
  // The room holds 15 bytes: "Ü" and "ö" are one byte each in the
  // controller's code page.
  const TRename cases[] = {
      {TypeName(QStringLiteral("Pumps")), QStringLiteral("Pumps")},
      {TypeName(QStringLiteral("Überlauf-Südwest-Kammer")), QStringLiteral("Überlauf-Südwes")},
      {Escape(), defaultName},
      {TypeName(QString()), defaultName},
  };
  for (const TRename& c : cases) {
    QString prompt;
    // Wraps the case's answer to note the offered name first, before the typing replaces it.
    Answers.push_back([&c, &prompt](QDialog& dialog) {
      prompt = dialog.findChild<QLineEdit*>()->text();
      c.answer(dialog);
    });
    const QString before = Tabs().tabText(kService);
    // A right click on the tab, as the window system reports it.
    const QPoint at = Tabs().tabRect(kService).center();
    // A simulated right click brings no context menu event with it, so the event is sent directly.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, Tabs().mapToGlobal(at));
    QApplication::sendEvent(&Tabs(), &rightClick);
    auto* menu = Page().findChild<QMenu*>(QStringLiteral("PopupMenuSequenze"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* rename = Page().findChild<QAction*>(QStringLiteral("Rinomina"));
    EXPECT_EQ(rename->text(), Text(797));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(rename).center());
    EXPECT_EQ(prompt, before) << "the query starts from the current name";
    // The stored bytes are one per letter, so the expected text is brought into the same form
    // before comparing.
    EXPECT_EQ(Name(3), std::string(c.stored.toLatin1().constData()));
    EXPECT_EQ(TabSequences(), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(Tabs().tabText(kService), c.stored);
    EXPECT_EQ(Tabs().currentIndex(), kService);
  }
}

TEST_F(SequencePageTest, EnterModifiesTheSelectedStep) {
  Answers.push_back(Escape());
  OpenPage();
  Tabs().setCurrentIndex(2);  // sequence 3
  Grid().setFocus();
  // Sequence 3 has five steps; four keys down reach the last one.
  for (int i = 0; i < 4; ++i) QTest::keyClick(&Grid(), Qt::Key_Down);  // the door switch
  ASSERT_EQ(Module->FSequenceStep, 4);
  int shownKind = -1;
  int shownTimeOut = -1;
  Answers.push_back([&](QDialog& dialog) {
    shownKind =
        dialog.findChild<QComboBox*>(QStringLiteral("ComboTipoFase"))->currentData().toInt();
    shownTimeOut = PickerSeconds(*dialog.findChild<QTimeEdit*>(QStringLiteral("TimeMaxProg")));
    TypeTime(*dialog.findChild<QTimeEdit*>(QStringLiteral("TimeMaxProg")),
             QStringLiteral("000200"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ButtonOk")), Qt::LeftButton);
  });
  QTest::keyClick(&Grid(), Qt::Key_Return);
  EXPECT_EQ(shownKind, 2);
  // The dialog puts the step's two rows together: the 90 s come from the row before the sensor's.
  EXPECT_EQ(shownTimeOut, 90);
  const std::vector<TRow> rows = UsedRows();
  ASSERT_EQ(rows.size(), 15u);
  // Just the seconds of the longest wait change, 90 to 120. The sensor's row and the number of
  // rows stay, so the step was replaced and not added.
  EXPECT_EQ(rows[11], (TRow{3, 0, 1, 1, 120}));
  EXPECT_EQ(rows[12], (TRow{3, 2, 6, 0, 1}));
  EXPECT_EQ(Module->FSequenceStep, 4);
}

TEST_F(SequencePageTest, StepChoicesOfferWhatTheSystemHas) {
  Answers.push_back(Escape());
  OpenPage();
  TSequenceStepChoices choices(*Module);
  std::vector<int> kinds;
  for (const TChoice& kind : choices.Kinds()) kinds.push_back(kind.Object);
  // Kind 4 is not offered; rows of that kind count as invalid steps.
  EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 7, 5}));
  EXPECT_EQ(choices.OutletStates(), (TChoices{{Text(290), 0}, {Text(291), 1}, {Text(244), 2}}));
  EXPECT_EQ(choices.DimmerModes(), (TChoices{{Text(1073), 0}, {Text(1072), 1}}));
  // Units and elements outside their tables offer nothing.
  struct TOutside {
    const char* what;
    TChoices offered;
  };
  const TOutside outside[] = {
      {"outlets of unit -1", choices.Outlets(-1)},
      {"outlets of unit 99", choices.Outlets(99)},
      {"pumps of unit 99", choices.Pumps(99)},
      {"pump channels of unit 99", choices.DimmerChannels(false, 99)},
      {"light channels of unit -1", choices.DimmerChannels(true, -1)},
  };
  for (const TOutside& o : outside) EXPECT_TRUE(o.offered.empty()) << o.what;
  // A named pump carries its name after its letter; a dose holds 1 ml up to
  // the pump's most, 10 at first.
  const TChoices pumpUnits = choices.PumpUnits();
  ASSERT_FALSE(pumpUnits.empty());
  const TChoices pumps = choices.Pumps(pumpUnits.front().Object);
  ASSERT_GE(pumps.size(), 2u);
  EXPECT_EQ(pumps[0].Text, "A");
  // The choice's object counts from 0, so pump B is 1 here and element 2 in the name record.
  EXPECT_EQ(pumps[1], (TChoice{QStringLiteral("B - Calcium"), 1}));
  const TPowerLimits dose = choices.DoseLimits(pumpUnits.front().Object, 1);
  EXPECT_EQ(dose.Minimum, 1);
  EXPECT_EQ(dose.Value, 10);
  EXPECT_EQ(dose.Maximum, Module->MaxMillilitri->GetVectorElement(1));
  const TChoices streams = choices.DimmerChannels(false, 0);
  ASSERT_GE(streams.size(), 2u);
  EXPECT_EQ(streams[1], (TChoice{QStringLiteral("P2 - Left stream"), 1}));
  // A digital sensor compares for equality with its states, from value 1;
  // an analog one above or below.
  bool digitalSeen = false, analogSeen = false;
  for (const TChoice& sensor : choices.Sensors()) {
    // Has to come before the GetSensorLimit calls below: they name no sensor and answer for the
    // selected one.
    const TSensorChoice choice = choices.SelectSensor(sensor.Object);
    std::vector<int> comparisons;
    for (const TChoice& c : choice.Comparisons) comparisons.push_back(c.Object);
    if (choice.Digital) {
      digitalSeen = true;
      EXPECT_EQ(comparisons, (std::vector<int>{0})) << sensor.Object;
      ASSERT_FALSE(choice.States.empty()) << sensor.Object;
      // Limits count the states from 0 and the stored values from 1, hence the added 1 at both
      // ends.
      EXPECT_EQ(choice.States.front().Object, static_cast<int>(Module->GetSensorLimit(1)) + 1);
      EXPECT_EQ(choice.States.back().Object, static_cast<int>(Module->GetSensorLimit(2)) + 1);
    } else {
      analogSeen = true;
      EXPECT_EQ(comparisons, (std::vector<int>{3, 4})) << sensor.Object;
      EXPECT_TRUE(choice.States.empty());
      EXPECT_LE(choice.Minimum, choice.Value);
      EXPECT_LE(choice.Value, choice.Maximum);
    }
  }
  // Without these flags the loop would also pass on a list that lacks one of the two sorts, or on
  // an empty one.
  EXPECT_TRUE(digitalSeen);
  EXPECT_TRUE(analogSeen);
  // A silent power unit is no longer offered, nor are its outlets' steps.
  auto offersUnit3 = [&choices] {
    const TChoices units = choices.PowerUnits();
    return std::any_of(units.begin(), units.end(), [](const TChoice& c) { return c.Object == 3; });
  };
  EXPECT_TRUE(offersUnit3());
  System.Simulator().queueFault(3, unitsim::Fault{unitsim::FaultKind::kSilence, 0, 3});
  for (int cycle = 0; cycle < 8 && Module->IsPowerUnitAvailable(3); ++cycle) PollCycle();
  ASSERT_FALSE(Module->IsPowerUnitAvailable(3));
  EXPECT_FALSE(offersUnit3());
}

// The table full: the fixture's sequences, then sequence 5's waits in
// every row left.
void FullTable(unitsim::SystemFixture& system) {
  // Comes first: the rows left free by it are the ones filled here, and sequences 0 to 4 keep
  // their places.
  ServiceSequences(system);
  unitsim::Bytes& table = ControllerItem(system, kDefinizioneSequenze).value;
  for (std::size_t at = 0; at + kRowBytes <= table.size(); at += kRowBytes) {
    if (table[at] != 255) continue;
    std::fill(table.begin() + static_cast<long>(at),
              table.begin() + static_cast<long>(at + kRowBytes), 0);
    // The row becomes a wait of 5 s in sequence 5; its kind and both middle bytes stay 0.
    table[at] = 5;
    table[at + 4] = 5;
  }
  PutName(system, 5, "Filler");
}

class FullTableTest : public SequencePageTest {
 protected:
  FullTableTest() : SequencePageTest(FullTable) {}
};

TEST_F(FullTableTest, AStepThatNoLongerFitsKeepsTheOldStepAndSendsNothing) {
  Answers.push_back(Escape());
  OpenPage();
  // With no free row there is no place for a step, nor for the first step of a new sequence.
  EXPECT_FALSE(Page().PageAction("ActionStepInsert").isEnabled());
  EXPECT_FALSE(Page().PageAction("ActionProgramSequenzaInsert").isEnabled());
  const std::vector<TRow> before = UsedRows();
  // Confirms that the patch really left no row free, whatever the size of the table.
  ASSERT_EQ(
      before.size(),
      System.Simulator().itemValue(kControllerAddress, kDefinizioneSequenze)->size() / kRowBytes);
  Grid().setFocus();
  ASSERT_EQ(Module->FSequenceStep, 0);  // the wait of one row
  bool stayedOpen = false;
  Answers.push_back([this, &stayedOpen](QDialog& dialog) {
    // A sensor step with a time-out needs two rows.
    PickByKeys(*dialog.findChild<QComboBox*>(QStringLiteral("ComboTipoFase")), 2);
    TypeTime(*dialog.findChild<QTimeEdit*>(QStringLiteral("TimeMaxProg")),
             QStringLiteral("000100"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ButtonOk")), Qt::LeftButton);
    // OK must refuse without closing, so that the entries can still be changed. The dialog is then
    // cancelled, as the key press below returns only once it has closed.
    stayedOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ButtonAnnulla")),
                      Qt::LeftButton);
  });
  const std::size_t from = LogSize();
  QTest::keyClick(&Grid(), Qt::Key_Return);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(794));
  EXPECT_EQ(Ui.Messages[0].caption, Text(793));
  // The room is checked before anything is written; the old step is not deleted first.
  EXPECT_TRUE(FramesTo(from, kController).empty());
  EXPECT_EQ(UsedRows(), before);
  // Sequence 0 still shows its four steps, the sensor step with its longest wait counting as one.
  EXPECT_EQ(Page().GridRows().StepCount(), 4);
}

// Sequence 3: wait, kind 4, wait, a longest wait before kind 4, wait;
// sequence 4: one step of kind 4.
void InvalidSteps(unitsim::SystemFixture& system) {
  PutRows(system, {{0, 0, 0, 0, 60},
                   {3, 0, 0, 0, 1},
                   {3, 4, 0, 0, 0},
                   {3, 0, 0, 0, 2},
                   {3, 0, 1, 1, 90},
                   {3, 4, 0, 0, 0},
                   {3, 0, 0, 0, 3},
                   {4, 4, 0, 0, 0}});
  PutName(system, 3, "Service");
  PutName(system, 4, "Broken");
}

class InvalidStepsTest : public SequencePageTest {
 protected:
  InvalidStepsTest() : SequencePageTest(InvalidSteps) {}
};

TEST_F(InvalidStepsTest, DeletingTheInvalidStepsTakesTheLastFirstWithItsLongestWait) {
  // The sequences here all have names, so no answer is needed for opening the page.
  OpenPage();
  ASSERT_EQ(TabSequences(), (std::vector<int>{0, 3, 4}));
  std::size_t from = LogSize();
  // One answer serves both invalid steps of the sequence; the question is not put for each step.
  Answers.push_back(Click("ButtonDeleteFasi"));
  Tabs().setCurrentIndex(1);
  std::vector<std::string> writes = FramesTo(from, kController);
  ASSERT_EQ(writes.size(), 2u) << "one transfer per deleted step";
  EXPECT_EQ(
      UsedRows(),
      (std::vector<TRow>{
          {0, 0, 0, 0, 60}, {3, 0, 0, 0, 1}, {3, 0, 0, 0, 2}, {3, 0, 0, 0, 3}, {4, 4, 0, 0, 0}}));
  // The step deleted first is the later one: the first transfer still
  // holds the earlier invalid step's row and no longer the later one's.
  EXPECT_NE(writes[0].find("03 04 00 00 00 00 03 00 00 00 02 00 03 00 00 00 03 00"),
            std::string::npos)
      << writes[0];
  // A sequence of one invalid step asks the sequence question; No keeps it.
  QString question;
  // Deleting would empty the sequence, so the sequence question follows the dialog about its steps
  // and needs an answer of its own.
  Answers.push_back(Click("ButtonDeleteFasi"));
  Answers.push_back(Box(QMessageBox::No, &question));
  from = LogSize();
  Tabs().setCurrentIndex(2);
  EXPECT_EQ(question, Text(788));
  EXPECT_TRUE(FramesTo(from, kController).empty());
  EXPECT_EQ(Name(4), "Broken");
  // Annulla changes nothing; Yes to the sequence question frees its row and
  // its name.
  Tabs().setCurrentIndex(0);  // a valid sequence: no question
  ASSERT_TRUE(Answers.empty());
  Answers.push_back(Click("ButtonAnnulla"));
  from = LogSize();
  Tabs().setCurrentIndex(2);
  EXPECT_TRUE(FramesTo(from, kController).empty());
  Tabs().setCurrentIndex(0);
  Answers.push_back(Click("ButtonDeleteFasi"));
  Answers.push_back(Box(QMessageBox::Yes, nullptr));
  Tabs().setCurrentIndex(2);
  EXPECT_EQ(Name(4), "");
  // One row of sequence 0 and the three waits left of sequence 3.
  EXPECT_EQ(UsedRows().size(), 4u);
  EXPECT_EQ(TabSequences(), (std::vector<int>{0, 3}));
}

// Starts from a step table in which each row is free, so the page has no tab to show.
class NoSequenceTest : public SequencePageTest {
 protected:
  NoSequenceTest()
      : SequencePageTest([](unitsim::SystemFixture& system) { PutRows(system, {}); }) {}
};

TEST_F(NoSequenceTest, TheStepsHideAndTheFirstSequenceTakesNumberZero) {
  OpenPage();
  EXPECT_FALSE(Page().findChild<QWidget*>(QStringLiteral("PanelProgCons"))->isVisible());
  EXPECT_FALSE(Page().PageAction("ActionProgramSequenzaDelete").isEnabled());
  // Without a sequence there is no missing name to ask for.
  EXPECT_EQ(Ui.DialogsRun, 0);
  Answers.push_back(TypeName(QStringLiteral("First")));
  Answers.push_back(Click("ButtonOk"));
  QTest::mouseClick(Page().findChild<QToolButton*>("ButtonProgramSequenzaInsert"), Qt::LeftButton);
  // The step dialog was confirmed as it opened, which stores a wait of 10 s.
  EXPECT_EQ(UsedRows(), (std::vector<TRow>{{0, 0, 0, 0, 10}}));
  EXPECT_EQ(Name(0), "First");
  EXPECT_TRUE(Page().findChild<QWidget*>(QStringLiteral("PanelProgCons"))->isVisible());
  // Deleting the only step asks the sequence question and clears the name.
  QString question;
  // Removing the only step would leave a sequence without rows, so the question is the one about
  // the sequence, not the one about a step.
  Answers.push_back(Box(QMessageBox::Yes, &question));
  Grid().setFocus();
  QTest::keyClick(&Grid(), Qt::Key_Delete);
  EXPECT_EQ(question, Text(788));
  EXPECT_TRUE(UsedRows().empty());
  // The name is cleared along with the row, so the number is free for a new sequence.
  EXPECT_EQ(Name(0), "");
  EXPECT_FALSE(Page().findChild<QWidget*>(QStringLiteral("PanelProgCons"))->isVisible());
}

}  // namespace
}  // namespace reefdesk::test
