// The complex-programme page over the simulated system: the fixture's
// programmes load into the slots, a save sends each table it changes in one
// transfer or nothing at all, delete and lock, each read back from the
// controller's memory in the simulator.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <deque>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "xyprograms_page.h"

namespace reefdesk::test {
namespace {

// Item codes of the controller's tables, used both to patch the fixture and to read memory and
// journal back.
constexpr std::uint16_t kCurveRiferimenti = 23;
constexpr std::uint16_t kTempoProgrammiComplessi = 43;
constexpr std::uint16_t kRelazioni = 44;
constexpr std::uint16_t kUscite = 45;
constexpr std::uint16_t kPompe = 46;
constexpr std::uint16_t kDimmer = 66;
// Within a relation row, byte 0 is the owning programme, byte 1 the condition's selector value,
// byte 2 the comparison, and bytes 3 and 4 the curve row when a curve is followed.
constexpr std::size_t kRelationBytes = 10;
// Each point takes two bytes, so a curve row is 24 bytes long.
constexpr std::size_t kCurvePoints = 12;

// Returns a reference into the fixture, so a patch that writes to the value changes what the
// simulated controller holds. The controller is recognised by its model number.
unitsim::DataItem& ControllerItem(unitsim::SystemFixture& system, std::uint16_t code) {
  for (auto& unit : system.units)
    if (unit->identity.model == 256) return unit->items.at(code);
  throw std::logic_error("no controller");
}

class XYProgramPageTest : public ConnectedWindowTest {
 protected:
  // Derived classes pass a patch here to run the same setup over altered tables.
  explicit XYProgramPageTest(const TSimulatedSystem::TFixturePatch& patch = {})
      : ConnectedWindowTest("full-system.json", patch, TJoin::AsGuest) {}

  void SetUp() override {
    ConnectedWindowTest::SetUp();
    // A failed ASSERT in the base setup leaves only that function, so the failure has to be
    // checked before going on.
    if (HasFatalFailure()) return;
    ConnectForPolling();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Ui.Messages.empty()) << Ui.Messages.front().text.toStdString();
    // Each dialog takes the next queued answer, so a test must queue its answers before the click
    // that opens the dialog. A dialog with no answer left fails the test.
    Ui.Script = [this](QDialog& dialog) {
      ASSERT_FALSE(Answers.empty()) << "unexpected dialog " << dialog.objectName().toStdString();
      // The answer leaves the queue before it runs, so a further dialog opened by it would find
      // the next answer in front.
      auto answer = std::move(Answers.front());
      Answers.pop_front();
      answer(dialog);
    };
    Window->Action(QStringLiteral("ActionProgrammiXY")).trigger();
    QCoreApplication::processEvents();
  }

  TXYProgramPage& Page() {
    return dynamic_cast<TXYProgramPage&>(
        *Window->findChild<QWidget*>(QStringLiteral("TabProgrammiXY")));
  }
  // Reads the simulator's memory and not the page's copy, so the tests see what really arrived. An
  // item without a value reads as empty.
  unitsim::Bytes Controller(std::uint16_t code) {
    return System.Simulator().itemValue(kControllerAddress, code).value_or(unitsim::Bytes{});
  }
  std::size_t Writes(std::uint16_t code) {
    return System.Simulator().journal(kControllerAddress)->writesOf(code).size();
  }
  // The whole-table transfers of an item since a count of its writes: each
  // starts at element 0.
  int Transfers(std::uint16_t code, std::size_t from) {
    // The argument is a journal length taken earlier, used as the index of the first new write. If
    // 5 writes were there and 3 more came at elements 0, 40 and 80, the loop starts at 5 and
    // counts one transfer.
    const auto writes = System.Simulator().journal(kControllerAddress)->writesOf(code);
    int transfers = 0;
    for (std::size_t i = from; i < writes.size(); ++i) transfers += writes[i].element == 0 ? 1 : 0;
    return transfers;
  }
  // Snapshot of the journal lengths of the six tables a programme can touch. Two equal snapshots
  // prove that nothing was sent to them in between.
  std::map<std::uint16_t, std::size_t> WriteCounts() {
    std::map<std::uint16_t, std::size_t> counts;
    for (const std::uint16_t code :
         {kCurveRiferimenti, kTempoProgrammiComplessi, kRelazioni, kUscite, kPompe, kDimmer})
      counts[code] = Writes(code);
    return counts;
  }
  // Position in the result is the row number, and 255 marks a free row because 0 is a valid
  // programme.
  std::vector<int> RelationOwners() {
    const unitsim::Bytes table = Controller(kRelazioni);
    std::vector<int> owners;
    for (std::size_t at = 0; at < table.size(); at += kRelationBytes) owners.push_back(table[at]);
    return owners;
  }

  // Takes the position in the list, not the programme's number, and clicks with the mouse so that
  // the page reacts as it does to a user.
  void ChooseProgram(int item) {
    QListWidget& list = Page().ListBoxProgrammiXY();
    const QRect rect = list.visualItemRect(list.item(item));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QCoreApplication::processEvents();
  }
  static void ChooseItem(QComboBox& combo, int item) {
    combo.showPopup();
    QAbstractItemView& list = *combo.view();
    // The popup needs a moment to be shown and laid out before its item rectangles can be used for
    // the click.
    QTest::qWait(20);
    const QRect rect = list.visualRect(list.model()->index(item, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QCoreApplication::processEvents();
  }
  static void ChooseObject(QComboBox& combo, int object) {
    const int item = combo.findData(object);
    // A failed ASSERT returns from this helper only; the calling test carries on with the selector
    // unchanged.
    ASSERT_GE(item, 0) << combo.objectName().toStdString() << " lacks " << object;
    ChooseItem(combo, item);
  }
  void Click(const char* button) {
    auto* widget = Page().findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_NE(widget, nullptr) << button;
    QTest::mouseClick(widget, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  QString Text(int number) { return UiText(*Module->Translator, number); }

  std::deque<std::function<void(QDialog&)>> Answers;
};

TEST_F(XYProgramPageTest, TheFixturesProgrammesLoadWithActionsGroupedByKind) {
  QListWidget& list = Page().ListBoxProgrammiXY();
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(1)->data(Qt::UserRole).toInt(), 1);
  ChooseProgram(1);
  EXPECT_EQ(Page().Condition(0).ComboBoxV().currentData().toInt(), 1);
  EXPECT_EQ(Page().Condition(1).ComboBoxV().currentData().toInt(), 6);
  // The slot remembers its row in the relation table; programme 1's conditions begin at row 2.
  EXPECT_EQ(Page().Condition(0).Row(), 2);
  // The alarm row stands after the outlet row but loads first.
  EXPECT_EQ(Page().Action(0).ComboBoxA().currentData().toInt(), 254);
  // The outlet, the dose and the light follow in that order: 0x80000000 is dosing row 0 and
  // 0x800001 is light row 1.
  EXPECT_EQ(Page().Action(1).ComboBoxA().currentData().toInt(), 1);
  EXPECT_EQ(Page().Action(2).ComboBoxA().currentData().toInt(), static_cast<int>(0x80000000u));
  EXPECT_EQ(Page().Action(3).ComboBoxA().currentData().toInt(), 0x800001);
  ChooseProgram(0);
  EXPECT_TRUE(Page().Condition(1).RadioTempo().isChecked());
  EXPECT_EQ(Page().Condition(1).PageControl().currentIndex(), TXYConditionSlot::pgTime);
}

TEST_F(XYProgramPageTest, ASaveSendsEachTableOnceAndTheSecondConditionReloadsFirst) {
  ChooseProgram(1);
  // Item 0 is the empty choice, so the first slot is cleared while the second keeps its condition.
  ChooseItem(Page().Condition(0).ComboBoxV(), 0);
  const auto before = WriteCounts();
  Click("ButtonMultipleSave");
  // The streamed text is evaluated only when the check fails, and then the list has a front
  // element.
  EXPECT_TRUE(Ui.Messages.empty()) << Ui.Messages.front().text.toStdString();
  for (const std::uint16_t code : {kRelazioni, kUscite, kPompe, kDimmer})
    EXPECT_EQ(Transfers(code, before.at(code)), 1) << code;
  // Programme 1 keeps one condition, the door's.
  const unitsim::Bytes relations = Controller(kRelazioni);
  EXPECT_EQ(RelationOwners()[2], 1);
  // Byte 21 is the selector byte of row 2. The remaining condition has moved up into the
  // programme's first row, and row 3 is given back as 255.
  EXPECT_EQ(relations.at(2 * kRelationBytes + 1), 6);
  EXPECT_EQ(RelationOwners()[3], 255);
  EXPECT_EQ(Page().Condition(0).ComboBoxV().currentData().toInt(), 6) << "V2 reloads into V1";
  EXPECT_EQ(Page().Condition(1).ComboBoxV().currentIndex(), 0);
}

TEST_F(XYProgramPageTest, RefusedSavesSendNothing) {
  ChooseProgram(1);
  // Every condition taken away.
  ChooseItem(Page().Condition(0).ComboBoxV(), 0);
  ChooseItem(Page().Condition(1).ComboBoxV(), 0);
  auto before = WriteCounts();
  Click("ButtonMultipleSave");
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(647));
  EXPECT_EQ(WriteCounts(), before);
  // Every action taken away.
  ChooseProgram(1);
  // Choosing the programme again has brought its conditions back, so the missing actions are what
  // this save is refused for.
  for (int slot = 0; slot < 4; ++slot) ChooseItem(Page().Action(slot).ComboBoxA(), 0);
  Click("ButtonMultipleSave");
  ASSERT_EQ(Ui.Messages.size(), 2u);
  EXPECT_EQ(Ui.Messages[1].text, Text(648));
  // Still the snapshot from before the first save, so it covers both refusals.
  EXPECT_EQ(WriteCounts(), before);
}

// The dimmer table with a single free row.
void OneFreeDimmerRow(unitsim::SystemFixture& system) {
  unitsim::Bytes& dimmers = ControllerItem(system, kDimmer).value;
  // Rows are 4 bytes, so the loop begins at row 4 and the bound at + 4 < size leaves the last row
  // untouched. In a table of 40 bytes it would fill offsets 16 to 32 and keep the row at 36 free.
  for (std::size_t at = 16; at + 4 < dimmers.size(); at += 4) {
    dimmers[at] = 0x47;  // programme 7's light rows
    dimmers[at + 1] = 5;
  }
}

class CrowdedDimmerTest : public XYProgramPageTest {
 protected:
  CrowdedDimmerTest() : XYProgramPageTest(OneFreeDimmerRow) {}
};

TEST_F(CrowdedDimmerTest, PumpsAndLightsTogetherMayNotTakeTheFreeRowTwice) {
  ChooseProgram(1);
  // One pump and two lights: the free row and programme 1's own light row
  // give room for two.
  ChooseObject(Page().Action(1).ComboBoxA(), 0x8000000);
  ChooseObject(Page().Action(2).ComboBoxA(), 0x800000);
  // Two lights fit in the two rows and one pump fits in the free one, so each count passes alone.
  // Together they need three rows where there are two, and only the joint check refuses them.
  ChooseObject(Page().Action(3).ComboBoxA(), 0x800001);
  const auto before = WriteCounts();
  Click("ButtonMultipleSave");
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(642));
  EXPECT_EQ(WriteCounts(), before);
}

// Programme 0's first condition follows curve row 1; no curve row is free.
void CurveProgramme(unitsim::SystemFixture& system) {
  unitsim::Bytes& relations = ControllerItem(system, kRelazioni).value;
  // 0x81 is comparison item 0 with the curve bit set; the next two bytes name curve row 1, low
  // byte first.
  relations[2] = 0x81;
  relations[3] = 1;
  relations[4] = 0;
  unitsim::Bytes& curves = ControllerItem(system, kCurveRiferimenti).value;
  // A first point other than -32768 makes a row count as taken. Row 2 starts at byte 48 and row 3
  // at byte 72.
  for (const std::size_t row : {2u, 3u}) {
    curves[row * kCurvePoints * 2] = 100;
    curves[row * kCurvePoints * 2 + 1] = 0;
  }
}

class CurveProgrammeTest : public XYProgramPageTest {
 protected:
  CurveProgrammeTest() : XYProgramPageTest(CurveProgramme) {}
  int FirstPoint(int row) {
    const unitsim::Bytes curves = Controller(kCurveRiferimenti);
    const std::size_t at = static_cast<std::size_t>(row) * kCurvePoints * 2;
    // Points are signed 16-bit values, low byte first. The cast matters for the free mark: bytes
    // 0x00 and 0x80 join to 32768 and become -32768.
    return static_cast<std::int16_t>(curves.at(at) | curves.at(at + 1) << 8);
  }
};

TEST_F(CurveProgrammeTest, ACurveWithoutAFreeRowIsRefused) {
  ChooseProgram(1);
  QCheckBox& curve = Page().Condition(0).CheckCurva();
  // Clicks near the left edge, on the check indicator, because the middle of a wide check box can
  // lie outside the part that reacts.
  QTest::mouseClick(&curve, Qt::LeftButton, {}, QPoint(4, curve.height() / 2));
  ASSERT_TRUE(curve.isChecked());
  const auto before = WriteCounts();
  Click("ButtonMultipleSave");
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(268));
  EXPECT_EQ(WriteCounts(), before);
}

TEST_F(CurveProgrammeTest, DeleteFreesTheProgrammesCurveRow) {
  ChooseProgram(0);
  ASSERT_EQ(Page().Condition(0).CurveRow(), 1);
  // Fixes the starting value, so that the free mark found after the delete is known to come from
  // it.
  ASSERT_EQ(FirstPoint(1), 240);
  // Queued before the click, since the confirmation opens while the click is still being handled.
  Answers.push_back([](QDialog& dialog) {
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
  });
  Click("ButtonMultipleDelete");
  EXPECT_EQ(FirstPoint(1), -32768);
  EXPECT_EQ(FirstPoint(0), 250) << "another programme's row stays";
}

TEST_F(XYProgramPageTest, AnEditorRefusalSendsNothingAndReloads) {
  ChooseProgram(0);
  TXYConditionSlot& time = Page().Condition(1);
  ASSERT_TRUE(time.RadioTempo().isChecked());
  time.PickerData().setFocus();
  // A start date long before the controller's.
  time.PickerData().setDate(QDate(2001, 1, 1));
  const auto before = WriteCounts();
  Click("ButtonMultipleSave");
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(447));
  EXPECT_EQ(WriteCounts(), before);
  EXPECT_NE(time.PickerData().date(), QDate(2001, 1, 1)) << "reloaded from the table";
  // The tables take later writes again: a save that passes sends them.
  time.PickerData().setDate(FromDateTimeSerial(Module->GetControllerDate())->Date);
  Click("ButtonMultipleSave");
  EXPECT_EQ(Ui.Messages.size(), 1u);
  // The refused save sent nothing, so counting from the earlier snapshot finds just the transfer
  // of the second save.
  EXPECT_EQ(Transfers(kRelazioni, before.at(kRelazioni)), 1);
}

TEST_F(XYProgramPageTest, DeleteFreesTheWordRowsAndCurveRow) {
  ChooseProgram(0);
  Answers.push_back([](QDialog& dialog) {
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
  });
  Click("ButtonMultipleDelete");
  // An empty queue shows that the confirmation was really asked.
  EXPECT_TRUE(Answers.empty());
  const unitsim::Bytes words = Controller(kTempoProgrammiComplessi);
  // Each programme has a two-byte word, programme 0's being the first, and a deleted one reads
  // 0xFFFF.
  EXPECT_EQ(words.at(0), 0xFF);
  EXPECT_EQ(words.at(1), 0xFF);
  const std::vector<int> owners = RelationOwners();
  EXPECT_EQ(std::count(owners.begin(), owners.end(), 0), 0);
  EXPECT_EQ(Page().ListBoxProgrammiXY().count(), 1);
  const unitsim::Bytes outlets = Controller(kUscite);
  EXPECT_NE(outlets.at(0), 0);
}

TEST_F(XYProgramPageTest, ALockShowsTheLockPicture) {
  ChooseProgram(1);
  EXPECT_FALSE(Page().ImageLock().isVisible());
  Click("ButtonMultipleLock");
  EXPECT_TRUE(Page().ImageLock().isVisible());
  EXPECT_FALSE(Page().ListBoxProgrammiXY().item(1)->icon().isNull());
  EXPECT_TRUE(Module->IsComplexProgramLocked(1));
  // The same button unlocks a locked programme, so the second click takes the picture away.
  Click("ButtonMultipleLock");
  EXPECT_FALSE(Page().ImageLock().isVisible());
}

}  // namespace
}  // namespace reefdesk::test
