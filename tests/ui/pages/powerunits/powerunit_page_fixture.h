// The power-unit page of the main window over a data module joined, through
// the real bus library, to the simulated full system with every unit read;
// the user opens the page with its navigation button. Tests change the
// simulated units before the join and read what the page wrote from the
// units' memory and journals.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimeEdit>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "powerunits_page.h"

namespace reefdesk::test {

// Serial codes of the items the page writes.
namespace codes {
inline constexpr std::uint16_t kPowerUnits = 10;        // DefinizioneCiabatte (controller)
inline constexpr std::uint16_t kManual = 17;            // UsciteManuale (controller)
inline constexpr std::uint16_t kManualState = 18;       // StatoUsciteManuale (controller)
inline constexpr std::uint16_t kBlackoutPrograms = 34;  // ProgrammiBlackOut (controller)
inline constexpr std::uint16_t kOutputCount = 0;        // NUscite
inline constexpr std::uint16_t kOutputStates = 1;       // StatoUscite
inline constexpr std::uint16_t kTides = 3;              // UsciteEffettoMarea
inline constexpr std::uint16_t kTimers = 4;             // ProgrammiOrari
inline constexpr std::uint16_t kSummer = 8;             // UsciteEstivo
inline constexpr std::uint16_t kBlackout = 9;           // UsciteBlackOut
inline constexpr std::uint16_t kSummerState = 11;       // StatoUsciteEstivo
inline constexpr std::uint16_t kBlackoutState = 12;     // StatoUsciteBlackOut
inline constexpr std::uint16_t kInBlackout = 13;        // UsciteInBlackOut
inline constexpr std::uint16_t kWaves = 14;             // ProgrammiEffettoOnda
}  // namespace codes

// The full system without the controller's blackout programmes (bit form).
inline TSimulatedSystem::TFixturePatch WithoutBlackoutPrograms() {
  return [](unitsim::SystemFixture& fixture) {
    for (auto& unit : fixture.units)
      if (unit->identity.model == 256) unit->items.erase(codes::kBlackoutPrograms);
  };
}

// The waits of the controller's blackout programmes, in table order.
inline std::vector<int> Waits(const unitsim::Bytes& programs) {
  std::vector<int> waits;
  for (std::size_t record = 0; record + 5 <= programs.size(); record += 5)
    waits.push_back(programs[record + 2] | (programs[record + 3] << 8));
  return waits;
}

class PowerUnitPageTest : public ConnectedWindowTest {
 protected:
  explicit PowerUnitPageTest(const TSimulatedSystem::TFixturePatch& patch = {})
      : ConnectedWindowTest("full-system.json", patch) {}

  void SetUp() override {
    ConnectedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Prepare();
    if (HasFatalFailure()) return;
    ConnectAndShow();
    if (HasFatalFailure()) return;
    Open();
  }

  // Changes to the simulated units before the system is read.
  virtual void Prepare() {}

  // The user opens the page with its navigation button.
  void Open() {
    Window->Action("ActionPotenza").setEnabled(true);
    auto* button = Window->findChild<QAbstractButton*>("ButtonUP");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(Window->PageControl().currentWidget(), &Page());
  }

  // The page classes carry no meta-object of their own: found by name.
  TPowerUnitPage& Page() {
    return *static_cast<TPowerUnitPage*>(Window->findChild<QWidget*>("TabPowerUnit"));
  }
  template <typename T = QWidget>
  T& Control(const char* name) {
    T* control = Page().findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }

  // The user clicks a node of the tree: unit entry, and output (1-based) or
  // 0 for the unit itself.
  void ClickNode(int unit, int output = 0) {
    QTreeWidget& tree = Page().TreeViewUP();
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < tree.topLevelItemCount() && !node; ++i)
      if (tree.topLevelItem(i)->data(0, Qt::UserRole).toInt() == unit) node = tree.topLevelItem(i);
    ASSERT_NE(node, nullptr) << "unit " << unit;
    if (output > 0) node = node->child(output - 1);
    ASSERT_NE(node, nullptr) << "output " << output;
    tree.scrollToItem(node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
    ASSERT_EQ(tree.currentItem(), node);
  }

  void ClickCell(TStringGrid& grid, int col, int row, Qt::KeyboardModifiers keys = {},
                 Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(grid.viewport(), button, keys, grid.CellRect(col, row).center());
  }

  void Key(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers keys = {}) {
    QTest::keyClick(&widget, key, keys);
  }

  // Runs a page action through its popup item or button.
  void Run(const char* action) { Page().PageAction(action).trigger(); }

  // Questions are answered yes (or no); other dialogs go to script.
  void Answer(bool yes, std::function<void(QDialog&)> script = {}) {
    Ui.Script = [yes, script](QDialog& dialog) {
      dialog.activateWindow();
      (void)QTest::qWaitForWindowActive(&dialog);
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
        return;
      }
      if (script) script(dialog);
    };
  }
  void Script(std::function<void(QDialog&)> script) { Answer(true, std::move(script)); }

  // Types digits into a picker from its first section, as the user does
  // after tabbing into it.
  static void TypeTime(QDialog& dialog, const char* picker, const char* digits) {
    dialog.findChild<QPushButton*>("ButtonCancel")->setFocus();
    auto* edit = dialog.findChild<QTimeEdit*>(picker);
    ASSERT_NE(edit, nullptr) << picker;
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, digits);
  }
  // Moves a combo by the arrow keys to item.
  static void PickItem(QDialog& dialog, const char* combo, int item) {
    auto* box = dialog.findChild<QComboBox*>(combo);
    ASSERT_NE(box, nullptr) << combo;
    box->setFocus(Qt::TabFocusReason);
    while (box->currentIndex() < item) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > item) QTest::keyClick(box, Qt::Key_Up);
  }
  static void Toggle(QDialog& dialog, const char* box) {
    auto* check = dialog.findChild<QAbstractButton*>(box);
    ASSERT_NE(check, nullptr) << box;
    check->setFocus(Qt::TabFocusReason);
    QTest::keyClick(check, Qt::Key_Space);
  }
  static void Click(QDialog& dialog, const char* button) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
  }

  QString Text(int number) const { return UiText(*Module->Translator, number); }
  std::vector<QString> MessageTexts() const {
    std::vector<QString> texts;
    for (const TRecordedMessage& message : Ui.Messages) texts.push_back(message.text);
    return texts;
  }

  unitsim::Bytes Item(std::uint8_t address, std::uint16_t code) {
    return System.Simulator().itemValue(address, code).value_or(unitsim::Bytes{});
  }
  std::deque<unitsim::ItemWrite> Writes(std::uint8_t address) {
    return System.Simulator().journal(address).value_or(unitsim::UnitJournal{}).itemWrites();
  }
  std::deque<unitsim::ItemWrite> WritesOf(std::uint8_t address, std::uint16_t code) {
    return System.Simulator().journal(address).value_or(unitsim::UnitJournal{}).writesOf(code);
  }
  void SetUnitItem(std::uint8_t address, std::uint16_t code, const unitsim::Bytes& value) {
    ASSERT_TRUE(System.Simulator().setItemValue(address, code, value)) << code;
  }
  // A record of bytes of a structured item of a unit, as stored.
  void SetRecord(std::uint8_t address, std::uint16_t code, std::size_t record,
                 const unitsim::Bytes& bytes) {
    unitsim::Bytes value = Item(address, code);
    std::copy(bytes.begin(), bytes.end(), value.begin() + static_cast<long>(record * bytes.size()));
    SetUnitItem(address, code, value);
  }
};

}  // namespace reefdesk::test
