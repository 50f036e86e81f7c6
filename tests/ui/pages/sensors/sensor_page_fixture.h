// The sensor page of the main window over a data module that has read the
// whole simulated system through the real bus library: the page's commands
// as the navigation runs them, the user's choices as input events, and the
// controller's tables as the simulator holds them.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "sensors_page.h"

namespace reefdesk::test {

class SensorPageTest : public ConnectedWindowTest {
 protected:
  // The controller runs the bus and takes the PC in: no search of the
  // addresses.
  explicit SensorPageTest(const TSimulatedSystem::TFixturePatch& patch = {})
      : ConnectedWindowTest("full-system.json", patch, TJoin::AsGuest) {}

  static constexpr std::uint16_t kDefinizioneSensori = 11;
  static constexpr std::uint16_t kAllarmeSensore = 20;
  static constexpr std::uint16_t kProgrammiUscite = 21;
  static constexpr std::uint16_t kUsciteProgrammiSensori = 22;
  static constexpr std::uint16_t kCurveRiferimenti = 23;
  static constexpr std::uint16_t kUnitaMisuraSensore = 24;
  static constexpr std::size_t kProgramBytes = 7;
  static constexpr std::size_t kAlarmBytes = 5;
  static constexpr int kCurvePoints = 12;
  // The fixture's sensors and programmes.
  static constexpr int kTemperature = 0;
  static constexpr int kLevelSwitch = 5;
  static constexpr int kDoor = 6;
  static constexpr int kReferenceProgram = 0;
  static constexpr int kCurveProgram = 1;
  static constexpr int kLevelProgram = 2;
  static constexpr int kDoorProgram = 3;
  static constexpr int kFirstFreeProgram = 4;

  // Joins the bus and reads the controller alone, whose tables hold all the
  // page shows; then makes and shows the window.
  void ConnectController() {
    THydroDataModule& module = MakeModule();
    System.Aim(*module.KryMsConnection);
    ASSERT_TRUE(module.KryMsConnection->ConnectToBus());
    ASSERT_TRUE(module.Master->Connect());
    ASSERT_TRUE(module.Master->InitData());
    module.Master->SetSelectedDevice(0);
    ASSERT_TRUE(module.IsConnected());
    ShowWindow();
  }

  TSensorPage& Page() { return Window->TabSensori(); }
  TAnalogSensorSheet& Analog() { return Page().TabSensoreAnalogico(); }
  TLevelSensorSheet& Level() { return Page().TabSensoreLivello(); }

  // The navigation command of a sensor kind.
  void OpenKind(int kind) {
    static const std::map<int, QString> commands = {
        {0, "ActionTemperatura"},   {1, "ActionPh"},      {3, "ActionRedox"},
        {4, "ActionConducibilita"}, {5, "ActionLivello"}, {6, "ActionDensita"},
        {7, "ActionAllagamento"},   {8, "ActionLight"}};
    QAction& command = Window->Action(commands.at(kind));
    command.setEnabled(true);
    command.trigger();
    // The sheet's layout follows what it shows.
    QTest::qWait(20);
  }

  unitsim::Bytes Controller(std::uint16_t code) {
    return System.Simulator().itemValue(kControllerAddress, code).value_or(unitsim::Bytes{});
  }
  // Field bytes of an element, little-endian words.
  int Byte(std::uint16_t code, std::size_t at) { return Controller(code).at(at); }
  int Word(std::uint16_t code, std::size_t at) {
    const unitsim::Bytes bytes = Controller(code);
    return static_cast<std::int16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
  }
  int SensorControl(int program) { return Byte(kProgrammiUscite, program * kProgramBytes); }
  int Reference(int program) { return Word(kProgrammiUscite, program * kProgramBytes + 1); }
  int DeltaMin(int program) { return Byte(kProgrammiUscite, program * kProgramBytes + 3); }
  int DeltaMax(int program) { return Byte(kProgrammiUscite, program * kProgramBytes + 4); }
  int MaximumTime(int program) {
    return Word(kProgrammiUscite, program * kProgramBytes + 5) & 0xFFFF;
  }
  int CurvePoint(int row, int point) {
    return Word(kCurveRiferimenti, static_cast<std::size_t>((row * kCurvePoints + point) * 2));
  }
  int Programma(int entry) { return Byte(kUsciteProgrammiSensori, entry * 2); }
  int Uscita(int entry) { return Byte(kUsciteProgrammiSensori, entry * 2 + 1); }

  // A program entry of the controller's table holds record before the
  // system is read.
  void SetProgram(int program, const std::vector<std::uint8_t>& record) {
    unitsim::Bytes programs = Controller(kProgrammiUscite);
    std::copy(record.begin(), record.end(),
              programs.begin() + static_cast<std::ptrdiff_t>(program * kProgramBytes));
    SetControllerItem(kProgrammiUscite, programs);
  }

  // The user picks an item from the combo's list.
  static void ChooseItem(QComboBox& combo, int item) {
    combo.showPopup();
    QAbstractItemView& list = *combo.view();
    QTest::qWait(20);
    const QRect rect = list.visualRect(list.model()->index(item, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QCoreApplication::processEvents();
  }

  // The user types a value into an edit and confirms it.
  static void Type(QWidget& edit, const QString& text) {
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, text);
    QTest::keyClick(&edit, Qt::Key_Return);
  }

  // Every question is answered Yes.
  void AnswerYes() {
    Ui.Answer = TMessageResult::Yes;
    Ui.Script = [](QDialog& dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) box->button(QMessageBox::Yes)->click();
    };
  }

  QString Text(int number) const { return UiText(*Module->Translator, number); }

  static void ClickTab(QTabBar& tabs, int tab) {
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tab).center());
  }
};

}  // namespace reefdesk::test
