// The function-key page and its action dialog over the simulated system:
// names, modes and times as they are edited, actions inserted, changed,
// duplicated and deleted through the dialog, each read back from the
// controller's memory in the simulator.
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimeEdit>
#include <deque>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "form_tasti_funzione.h"
#include "functionkeys_page.h"
#include "string_grid.h"

namespace reefdesk::test {
namespace {

// Patches the controller's tables in a fixture, connects a window to the simulated system and
// works the page with mouse and keys. Dialogs run inside the click that opens them, so each test
// queues its answers first and the script hands them out in order. Results are read from the
// simulator's memory or its journal of writes, and from the grid, whose entries carry a model and
// a table row. Derived fixtures change the tables, or use a controller with the older key layout.
constexpr std::uint16_t kShortCutTasti = 31;
constexpr std::uint16_t kUsciteShortCut = 32;
constexpr std::uint16_t kNomeShortCut = 33;
constexpr std::uint16_t kShortCutTastiNEW = 42;
constexpr std::uint16_t kDimmerXYTastiFunzione = 66;
constexpr std::size_t kNameRoom = 16;

// Returns a reference into the fixture, so the helpers below change the very item the simulator
// gets. A fixture without a unit of model 256, or without the item, throws.
unitsim::DataItem& ControllerItem(unitsim::SystemFixture& system, std::uint16_t code) {
  for (auto& unit : system.units)
    if (unit->identity.model == 256) return unit->items.at(code);
  throw std::logic_error("no controller");
}

// Overwrites only the start of the item and keeps the rest; bytes must not be longer than the
// item's value.
void PutBytes(unitsim::SystemFixture& system, std::uint16_t code, const unitsim::Bytes& bytes) {
  unitsim::Bytes& value = ControllerItem(system, code).value;
  std::copy(bytes.begin(), bytes.end(), value.begin());
}

void PutName(unitsim::SystemFixture& system, int key, const std::string& name) {
  unitsim::Bytes& names = ControllerItem(system, kNomeShortCut).value;
  const auto start = names.begin() + static_cast<long>(static_cast<std::size_t>(key) * kNameRoom);
  // The whole row is zeroed first, so no end of a longer old name remains. The name itself may
  // have at most 16 bytes, or it would run into the next key's row.
  std::fill(start, start + static_cast<long>(kNameRoom), 0);
  std::copy(name.begin(), name.end(), start);
}

// Key 0 switches outlet B of power unit 0 on and sets light channel 2 of
// light unit 0; key 1 switches outlet C of power unit 1 off; two outlet rows
// are free. Key 0's name row has a prefix of three characters, key 1's a
// text of two.
void KeyTables(unitsim::SystemFixture& system) {
  // Each outlet row has two bytes. The first holds the key, with 0x80 for on, and 63 marks a free
  // row; the second holds the power unit in its high half and the outlet in its low half, so 0x12
  // is unit 1, outlet C.
  PutBytes(system, kUsciteShortCut, {0x80, 0x01, 0x01, 0x12, 63, 0, 63, 0});
  PutName(system, 0, "UP:Feed");
  PutName(system, 1, "ab");
}

class FunctionKeyPageTest : public ConnectedWindowTest {
 protected:
  explicit FunctionKeyPageTest(const std::string& fixture = "full-system.json",
                               const TSimulatedSystem::TFixturePatch& patch = KeyTables)
      : ConnectedWindowTest(fixture, patch, TJoin::AsGuest) {}

  void SetUp() override {
    ConnectedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    THydroDataModule& module = MakeModule();
    // The connection has to point at the simulator before it connects to the bus.
    System.Aim(*module.KryMsConnection);
    ASSERT_TRUE(module.KryMsConnection->ConnectToBus());
    // A device that does not connect is passed over, but one that does must load its data, or the
    // page would have nothing reliable to show.
    for (TMsDevice* device :
         {module.Master, module.Ciabatta, module.DimmerLuce, module.DimmerPompe})
      if (device->Connect()) {
        ASSERT_TRUE(device->InitData()) << device->Name();
      }
    module.Master->SetSelectedDevice(0);
    ASSERT_TRUE(module.IsConnected());
    ShowWindow();
    Ui.Script = [this](QDialog& dialog) {
      // A dialog no test has queued an answer for fails the test by name.
      ASSERT_FALSE(Answers.empty()) << "unexpected dialog " << dialog.objectName().toStdString();
      // The answer leaves the queue before it runs, so a dialog opened from within it gets the
      // next answer and not the same one.
      auto answer = std::move(Answers.front());
      Answers.pop_front();
      answer(dialog);
    };
    QAction& command = Window->Action(QStringLiteral("ActionTastiFunzione"));
    command.setEnabled(true);
    command.trigger();
    QCoreApplication::processEvents();
  }

  TFunctionKeyPage& Page() {
    return dynamic_cast<TFunctionKeyPage&>(
        *Window->findChild<QWidget*>(QStringLiteral("TabTastiFunzione")));
  }
  TStringGrid& Grid() { return Page().StringGridTasti(); }

  // Reads the simulator's memory, not the page, so a change counts only once it was written. An
  // item that is not there gives an empty list.
  unitsim::Bytes Controller(std::uint16_t code) {
    return System.Simulator().itemValue(FController, code).value_or(unitsim::Bytes{});
  }
  std::deque<unitsim::ItemWrite> WritesOf(std::uint16_t code) {
    return System.Simulator().journal(FController)->writesOf(code);
  }

  void ChooseTab(int key) {
    QTabBar& tabs = Page().TabControlTastiFunzione();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(key).center());
    QCoreApplication::processEvents();
  }
  // The grid's entry row becomes current.
  void ClickEntry(int row) {
    Grid().setFocus();
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(1, row).center());
  }
  void Click(const char* action) {
    // The button's name follows from the action's by replacing the first six letters:
    // ActionKeyInsert becomes ButtonKeyInsert.
    auto* button = Page().findChild<QAbstractButton*>(QStringLiteral("Button") +
                                                      QString::fromLatin1(action).mid(6));
    ASSERT_NE(button, nullptr) << action;
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // The grid's corner cell carries the number of entries as its object; the entries themselves
  // start at row 1.
  int Entries() { return Grid().Objects(0, 0); }

  // The user picks the item whose data is object from the combo's list.
  static void Choose(QComboBox& combo, int object) {
    // findData gives -1 for an object the combo does not offer, and the check stops before a click
    // on no item.
    const int item = combo.findData(object);
    ASSERT_GE(item, 0) << combo.objectName().toStdString() << " has no " << object;
    ChooseItem(combo, item);
  }
  static void ChooseItem(QComboBox& combo, int item) {
    combo.showPopup();
    QAbstractItemView& list = *combo.view();
    // Gives the opened list time to be laid out, since the click needs the item's final rectangle.
    QTest::qWait(20);
    const QRect rect = list.visualRect(list.model()->index(item, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QCoreApplication::processEvents();
  }
  static TFormTastiFunzione& Dialog(QDialog& dialog) {
    return dynamic_cast<TFormTastiFunzione&>(dialog);
  }
  static std::function<void(QDialog&)> Press(const char* button) {
    // The lambda keeps only the pointer, and runs after this function has returned, so button has
    // to be a literal or live as long.
    return [button](QDialog& dialog) {
      auto* push = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
      ASSERT_NE(push, nullptr) << button;
      QTest::mouseClick(push, Qt::LeftButton);
    };
  }
  static std::function<void(QDialog&)> Box(QMessageBox::StandardButton button) {
    return [button](QDialog& dialog) {
      auto& box = dynamic_cast<QMessageBox&>(dialog);
      QTest::mouseClick(box.button(button), Qt::LeftButton);
    };
  }

  // Answers still waiting after a click mean that the expected dialog did not open, which is why
  // tests check that this is empty.
  std::deque<std::function<void(QDialog&)>> Answers;
  // A derived fixture whose controller has another address sets this in its constructor, before
  // SetUp and the reads that use it.
  std::uint8_t FController = kControllerAddress;
};

TEST_F(FunctionKeyPageTest, TheKeysEntriesAndNameShow) {
  EXPECT_EQ(Page().EditNomeFunzione().text(), QStringLiteral("Feed"));
  ASSERT_EQ(Entries(), 2) << "an outlet row and a light row";
  // An entry's object is the model times 256 plus the row in that model's table: 1 << 8 | 0 is
  // outlet row 0, and 5 << 8 | 1 below is light row 1.
  EXPECT_EQ(Grid().Objects(0, 1), 1 << 8 | 0);
  EXPECT_EQ(Grid().Cells(1, 1), QStringLiteral("Power unit 1 - B"));
  EXPECT_EQ(Grid().Cells(2, 1), QStringLiteral("ON"));
  EXPECT_EQ(Grid().Objects(0, 2), 5 << 8 | 1);
  EXPECT_EQ(Grid().Cells(2, 2), QStringLiteral("100"));
  EXPECT_TRUE(Page().TimeMaxDuration().isVisible()) << "key 0 is timed";
  ChooseTab(1);
  EXPECT_EQ(Page().EditNomeFunzione().text(), QString()) << "a row of two characters";
  ASSERT_EQ(Entries(), 1);
  EXPECT_EQ(Grid().Cells(2, 1), QStringLiteral("OFF"));
}

TEST_F(FunctionKeyPageTest, NamesTypedWithEnterLandAsBytes) {
  for (const auto& [key, typed, stored] :
       {std::tuple{0, QStringLiteral("Caf\u00e9"), std::string("UP:Caf\xe9")},
        std::tuple{1, QStringLiteral("Lamps"), std::string("abLamps")}}) {
    ChooseTab(key);
    QLineEdit& edit = Page().EditNomeFunzione();
    edit.setFocus();
    // Selects the old name, so that the typed text replaces it.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : typed) {
      // Keys beyond ASCII arrive as the text of a key event.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(&edit, &press);
    }
    QTest::keyClick(&edit, Qt::Key_Return);
    const unitsim::Bytes names = Controller(kNomeShortCut);
    const auto row = names.begin() + static_cast<long>(static_cast<std::size_t>(key) * kNameRoom);
    // The row is compared up to its first zero. Key 0 keeps its prefix "UP:" and key 1 its two
    // characters, and é is stored as the single byte 0xe9.
    EXPECT_EQ(std::string(row, std::find(row, row + static_cast<long>(kNameRoom), 0)), stored);
  }
}

TEST_F(FunctionKeyPageTest, AnOutletActionForKeyOne) {
  ChooseTab(1);
  // Queued before the click, because the click returns only when the dialog has closed.
  Answers.push_back([](QDialog& dialog) {
    TFormTastiFunzione& form = Dialog(dialog);
    EXPECT_EQ(form.ComboTipoDispositivo().currentData().toInt(), 1) << "outlets come last";
    Choose(form.ComboUP(), 2);
    ChooseItem(form.ComboPresa(), 2);
    ChooseItem(form.ComboLivello(), 1);
    QTest::mouseClick(&form.ButtonOk(), Qt::LeftButton);
  });
  Click("ActionKeyInsert");
  EXPECT_TRUE(Answers.empty());
  const unitsim::Bytes outlets = Controller(kUsciteShortCut);
  // Rows 0 and 1 are taken, so the action lands in row 2, bytes 4 and 5: 0x81 is key 1 switching
  // on, 0x22 is power unit 2, outlet 2. The new row also becomes the selected entry.
  EXPECT_EQ(outlets.at(4), 0x81);
  EXPECT_EQ(outlets.at(5), 0x22);
  EXPECT_EQ(Page().KeyEntrySelection(), 1 << 8 | 2);
  EXPECT_EQ(Entries(), 2);
}

TEST_F(FunctionKeyPageTest, AnOutletEntryBecomesALightEntry) {
  // Both tables are copied first, so the comparison also shows a change in rows the edit should
  // not touch.
  const unitsim::Bytes outletsBefore = Controller(kUsciteShortCut);
  const unitsim::Bytes dimmersBefore = Controller(kDimmerXYTastiFunzione);
  ClickEntry(1);
  Answers.push_back([](QDialog& dialog) {
    TFormTastiFunzione& form = Dialog(dialog);
    ChooseItem(form.ComboTipoDispositivo(), form.ComboTipoDispositivo().findData(5));
    Choose(form.ComboCanaleLuciDimmerate(), 2);
    QSpinBox& level = form.EditPotenzaLuciDimmerate();
    level.setFocus();
    QTest::keyClick(&level, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&level, QStringLiteral("70"));
    QTest::mouseClick(&form.ButtonOk(), Qt::LeftButton);
  });
  Click("ActionKeyModify");
  unitsim::Bytes outlets = outletsBefore;
  outlets[0] = 63;  // row 0 freed, its outlet byte kept
  EXPECT_EQ(Controller(kUsciteShortCut), outlets);
  // Key 0's new light row opens at the first free row, the programmes' rows
  // of other kinds staying where they are.
  unitsim::Bytes dimmers = dimmersBefore;
  // The four bytes are the key, the model, the channel and the level: key 0, model 5, channel 2,
  // 70 percent.
  const unitsim::Bytes opened = {0, 5, 0x02, 70};
  // Inserted at byte 16, which is row 4, so the rows from there on move down by one; the resize
  // drops the row pushed past the end.
  dimmers.insert(dimmers.begin() + 16, opened.begin(), opened.end());
  dimmers.resize(dimmersBefore.size());
  EXPECT_EQ(Controller(kDimmerXYTastiFunzione), dimmers);
}

TEST_F(FunctionKeyPageTest, DuplicateAndCancelLeavesBothTablesAsTheyWere) {
  const unitsim::Bytes outletsBefore = Controller(kUsciteShortCut);
  const unitsim::Bytes dimmersBefore = Controller(kDimmerXYTastiFunzione);
  // Entry 1 is an outlet row and entry 2 a light row, so cancelling is tried on both tables.
  for (const int row : {1, 2}) {
    ClickEntry(row);
    Answers.push_back(Press("ButtonAnnulla"));
    Click("ActionKeyDuplicate");
    EXPECT_TRUE(Answers.empty()) << row;
    // Whole tables are compared, so a copy left behind in any row would show. The selection has to
    // be back on the entry that was duplicated.
    EXPECT_EQ(Controller(kUsciteShortCut), outletsBefore) << row;
    EXPECT_EQ(Controller(kDimmerXYTastiFunzione), dimmersBefore) << row;
    EXPECT_EQ(Entries(), 2) << row;
    EXPECT_EQ(Page().KeyEntrySelection(), Grid().Objects(0, row)) << row;
  }
}

TEST_F(FunctionKeyPageTest, ModeSwitchWritesTimeZeroBeforeTheMode) {
  // The journal may hold earlier writes, so only those after this count belong to the switch.
  const std::size_t before = WritesOf(kShortCutTastiNEW).size();
  ChooseItem(Page().ComboAttivazione(), 2);
  const std::deque<unitsim::ItemWrite> writes = WritesOf(kShortCutTastiNEW);
  ASSERT_EQ(writes.size(), before + 2);
  // The first byte is the mode and the other two the time. The time is cleared while mode 1 still
  // stands, and only the second write changes the mode to 2; the order of the two is part of the
  // check.
  EXPECT_EQ(writes[before].bytes, (unitsim::Bytes{1, 0, 0})) << "time 0, still timed";
  EXPECT_EQ(writes[before + 1].bytes, (unitsim::Bytes{2, 0, 0}));
  EXPECT_FALSE(Page().TimeMaxDuration().isVisible());
}

TEST_F(FunctionKeyPageTest, DeleteAsksAndFreesTheRow) {
  ClickEntry(1);
  Answers.push_back(Box(QMessageBox::No));
  Click("ActionKeyDelete");
  // Answering No leaves the row's first byte as it was, key 0 switching on.
  EXPECT_EQ(Controller(kUsciteShortCut).at(0), 0x80);
  Answers.push_back(Box(QMessageBox::Yes));
  Click("ActionKeyDelete");
  // Yes puts the free mark 63 there, and the key's light row is the one entry left.
  EXPECT_EQ(Controller(kUsciteShortCut).at(0), 63);
  EXPECT_EQ(Entries(), 1);
}

// Key 1 owns a light row, key 2 a light row after it, then key 1 a pump row.
void PumpAfterLights(unitsim::SystemFixture& system) {
  KeyTables(system);
  unitsim::Bytes& dimmers = ControllerItem(system, kDimmerXYTastiFunzione).value;
  for (std::size_t at = 0; at < dimmers.size(); at += 4) {
    // Empties each row as 255, 255, 0, 0, so that the three rows written below are the only ones
    // in use.
    dimmers[at] = dimmers[at + 1] = 255;
    dimmers[at + 2] = dimmers[at + 3] = 0;
  }
  // Rows 0 and 1 are light rows (model 5) of keys 1 and 2, row 2 is a pump row (model 7) of key 1:
  // channel 2 at level 80.
  PutBytes(system, kDimmerXYTastiFunzione, {1, 5, 0x00, 20, 2, 5, 0x01, 30, 1, 7, 0x02, 80});
}

class PumpAfterLightsTest : public FunctionKeyPageTest {
 protected:
  PumpAfterLightsTest() : FunctionKeyPageTest("full-system.json", PumpAfterLights) {}
};

TEST_F(PumpAfterLightsTest, APumpEntryBecomingALightEntryRemovesTheOldRowWhereItMoved) {
  ChooseTab(1);
  // Key 1 has its outlet row from the key tables, light row 0 and pump row 2, which the grid lists
  // in this order.
  ASSERT_EQ(Entries(), 3);
  ASSERT_EQ(Grid().Objects(0, 3), 7 << 8 | 2);
  ClickEntry(3);
  Answers.push_back([](QDialog& dialog) {
    TFormTastiFunzione& form = Dialog(dialog);
    EXPECT_EQ(form.ComboTipoDispositivo().currentData().toInt(), 7);
    ChooseItem(form.ComboTipoDispositivo(), form.ComboTipoDispositivo().findData(5));
    Choose(form.ComboCanaleLuciDimmerate(), 1);
    QTest::mouseClick(&form.ButtonOk(), Qt::LeftButton);
  });
  Click("ActionKeyModify");
  const unitsim::Bytes dimmers = Controller(kDimmerXYTastiFunzione);
  // The new light row goes in after key 1's light row, at row 1, and pushes key 2's row to 2 and
  // the old pump row from 2 to 3. The removal has to follow it there: clearing row 2 would delete
  // key 2's light entry.
  EXPECT_EQ(unitsim::Bytes(dimmers.begin(), dimmers.begin() + 16),
            (unitsim::Bytes{1, 5, 0x00, 20, 1, 5, 0x01, 100, 2, 5, 0x01, 30, 255, 255, 0, 0}));
  EXPECT_EQ(Page().KeyEntrySelection(), 5 << 8 | 1);
}

// Every outlet row and every dimmer row in use, key 0 owning a light row.
void NoFreeRows(unitsim::SystemFixture& system) {
  KeyTables(system);
  // Replaces the two free marks with rows of keys 2 and 3, so all four outlet rows are taken.
  PutBytes(system, kUsciteShortCut, {0x80, 0x01, 0x01, 0x12, 0x02, 0x00, 0x03, 0x00});
  unitsim::Bytes& dimmers = ControllerItem(system, kDimmerXYTastiFunzione).value;
  // Starts at byte 16, row 4, and leaves the four rows before it, key 0's light row among them, as
  // the fixture has them.
  for (std::size_t at = 16; at < dimmers.size(); at += 4) {
    dimmers[at] = 0x43;  // programme 3's light rows
    dimmers[at + 1] = 5;
  }
}

class FullKeyTablesTest : public FunctionKeyPageTest {
 protected:
  FullKeyTablesTest() : FunctionKeyPageTest("full-system.json", NoFreeRows) {}
};

TEST_F(FullKeyTablesTest, TheKeysOwnRowsAreNoRoom) {
  const unitsim::Bytes dimmersBefore = Controller(kDimmerXYTastiFunzione);
  Click("ActionKeyInsert");
  ASSERT_EQ(Ui.Messages.size(), 1u);
  // Without a free row the insert is refused with a message before any dialog opens; rows the key
  // already owns do not count as room.
  EXPECT_EQ(Ui.Messages[0].text, UiText(*Module->Translator, 994));
  // Entry 2 is the light row, so the duplicate needs room in the dimmer table and is refused with
  // another text.
  ClickEntry(2);
  Click("ActionKeyDuplicate");
  ASSERT_EQ(Ui.Messages.size(), 2u);
  EXPECT_EQ(Ui.Messages[1].text, UiText(*Module->Translator, 258));
  EXPECT_EQ(Ui.DialogsRun, 0);
  EXPECT_EQ(Controller(kDimmerXYTastiFunzione), dimmersBefore);
}

class OldLayoutKeysTest : public FunctionKeyPageTest {
 protected:
  // The fixture is used without a patch, and its controller answers at address 12.
  OldLayoutKeysTest() : FunctionKeyPageTest("older-controller.json", {}) { FController = 12; }
  int KeyWord(int key) {
    const unitsim::Bytes words = Controller(kShortCutTasti);
    // The low byte comes first: each key has one 16-bit word at twice its number.
    return words.at(static_cast<std::size_t>(key) * 2) |
           words.at(static_cast<std::size_t>(key) * 2 + 1) << 8;
  }
};

TEST_F(OldLayoutKeysTest, TimesAboveFifteenMinutesSpringBack) {
  ChooseTab(1);
  QTimeEdit& picker = Page().TimeMaxDuration();
  // The word holds 1 from bit 13 up and the time in seconds below it: 600 seconds are the 0:10 the
  // picker shows.
  ASSERT_EQ(KeyWord(1), 1 << 13 | 600);
  ASSERT_EQ(picker.time(), QTime(0, 10));
  picker.setFocus();
  // Each key press adds a minute. Five reach 0:15, and the sixth would give 0:16, which is not
  // accepted.
  for (int step = 0; step < 6; ++step) QTest::keyClick(&picker, Qt::Key_Up);
  EXPECT_EQ(picker.time(), QTime(0, 15)) << "16 minutes sprang back";
  // The last accepted time is what the controller holds, 15 minutes as 900 seconds, with the bits
  // above it unchanged.
  EXPECT_EQ(KeyWord(1), 1 << 13 | 900);
}

}  // namespace
}  // namespace reefdesk::test
