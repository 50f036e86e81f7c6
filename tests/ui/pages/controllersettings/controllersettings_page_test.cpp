// The settings page over a connected system: opened by its navigation
// button, driven by input events, what it writes read back in the
// simulator's memory.
#include <QDateEdit>
#include <QMessageBox>
#include <QTabBar>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "controllersettings_page.h"
#include "fake_pc_clock.h"

namespace reefdesk::test {
namespace {

// Item codes of the controller and the sensor unit.
constexpr std::uint16_t kScrollCode = 0;
constexpr std::uint16_t kLanguageCode = 7;
constexpr std::uint16_t kLanguagePointersCode = 8;
constexpr std::uint16_t kSensorsCode = 11;
constexpr std::uint16_t kLoggingHoursCode = 25;
constexpr std::uint16_t kKeypadLockCode = 30;
// This item belongs to the sensor unit, the ones above to the controller, so each code has to be
// read with the matching address.
constexpr std::uint16_t kProbeHoursCode = 5;
constexpr std::uint8_t kSensorUnit = 4;  // kinds 0, 1, 3, 4 on probes 0-3
// Tabs of the full system: kinds 0, 1, 3, 4 and 6 in the order of the table.
constexpr int kRedoxTab = 2;
// Tab 1 is also kind 1, so the same index serves as the element in the hours items. That does not
// hold further on: tab 2 is kind 3.
constexpr int kPhTab = 1;

// The controller of the fixture with another hardware revision.
TSimulatedSystem::TFixturePatch ControllerRevision(std::uint8_t revision) {
  // The revision is captured by value because the patch runs after this function has returned.
  return [revision](unitsim::SystemFixture& fixture) {
    for (auto& unit : fixture.units)
      if (unit->identity.model == 256) unit->identity.hardwareRevision = revision;
  };
}

// Tests put their changes into the simulator's items before Join(), since the page takes its
// contents from there as it connects and opens. After it they send input events and compare the
// widgets with Item() or Word(). An ASSERT in a helper leaves only that helper, so each test
// checks HasFatalFailure() after Join() before it touches the page.
class SettingsPageTest : public ConnectedWindowTest {
 protected:
  explicit SettingsPageTest(const TSimulatedSystem::TFixturePatch& patch = {})
      : ConnectedWindowTest("full-system.json", patch) {}

  // Connects as the user does, the PC's clock fixed, and opens the page.
  void Join() {
    ConnectForPollingAt(kPcNow);
    // Without this check a failed connection would go on into Open(), which uses the window and
    // its page.
    if (HasFatalFailure()) return;
    Open();
  }

  // The order matters: the module gets its clocks and its connection is aimed at the simulator
  // before the window is made and the user's click connects. The window has to be exposed first,
  // because clicks, focus and the visibility checks need it on screen.
  void ConnectForPollingAt(TDateTime pcNow) {
    MakeModule().SetPcClock(std::make_unique<testing::TFakePcClock>(pcNow));
    Module->SetTickClock(Clock);
    System.Aim(*Module->KryMsConnection);
    MakeWindow();
    Window->resize(1000, 700);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    ClickConnect();
    ASSERT_TRUE(Module->IsConnected());
    // With the refresh timer stopped no periodic refresh comes between a test's input and its
    // checks.
    Module->TimerRefresh->stop();
  }

  // The user opens the page with its navigation button.
  void Open() {
    auto* button = Window->findChild<QAbstractButton*>(QStringLiteral("ButtonImpostazioni"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(Window->PageControl().currentWidget(), &Page());
  }

  TControllerSettingsPage& Page() { return Window->TabImpostazioni(); }

  // An item the simulator does not give comes back as empty bytes, which fail a comparison.
  // Callers that index the result, such as Word(), need the item to exist.
  unitsim::Bytes Item(std::uint8_t address, std::uint16_t code) {
    return System.Simulator().itemValue(address, code).value_or(unitsim::Bytes{});
  }
  // A 2-byte element of a little-endian item.
  int Word(std::uint8_t address, std::uint16_t code, int element) {
    const unitsim::Bytes bytes = Item(address, code);
    // Element 1 lies in bytes 2 and 3: 0xD0 and 0x02 give 208 + 2 * 256 = 720.
    return bytes[2 * element] | bytes[2 * element + 1] << 8;
  }

  void ClickTab(int tab) {
    QTabBar& tabs = Page().TabPeriodoSensoriTabs();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tab).center());
    ASSERT_EQ(tabs.currentIndex(), tab);
  }

  // The user picks the next period with the keyboard.
  void PickNextPeriod() {
    QComboBox& combo = Page().ComboPeriodoGrafico();
    combo.setFocus();
    // Down moves the closed combo one item on, for example from item 1 (168 hours) to item 2 (720
    // hours).
    QTest::keyClick(&combo, Qt::Key_Down);
  }

  // The period question is answered by clicking Yes, or by Enter on its
  // default button.
  void AnswerPeriodQuestion(bool yes) {
    // The script has to be set before the input that raises the question, because the dialog is
    // answered while that input is still being handled. The text is kept so that the test can
    // compare it afterwards. A dialog that is not a message box makes the cast throw.
    Ui.Script = [yes, this](QDialog& dialog) {
      auto& box = dynamic_cast<QMessageBox&>(dialog);
      QuestionText = box.text();
      // Enter presses whatever button is the default, so the tests that answer no also hold the
      // page to No as its default.
      if (yes)
        QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
      else
        QTest::keyClick(&box, Qt::Key_Return);
    };
  }

  static QString Text(int number) { return TCaptionTexts(nullptr).Text(number); }
  static QString Composed(int number, const QString& argument) {
    return TCaptionTexts(nullptr).Composed(number, argument);
  }

  const TDateTime kPcNow = ToDateTimeSerial(QDateTime(QDate(2027, 3, 4), QTime(10, 20, 30)));
  QString QuestionText;
};

TEST_F(SettingsPageTest, OpensWithTheControllersLanguagesDisplayAndKeypadLock) {
  Join();
  ASSERT_FALSE(HasFatalFailure());
  TControllerSettingsPage& page = Page();
  EXPECT_TRUE(page.ComboLingue().isEnabled());
  ASSERT_EQ(page.ComboLingue().count(), 3);
  EXPECT_EQ(page.ComboLingue().itemText(1), "English");
  EXPECT_EQ(page.ComboScreenMode().itemText(1), Text(99));
  EXPECT_EQ(page.EditPIN().text(), "123");
  EXPECT_EQ(page.EditPIN().maxLength(), 4) << "a lock of 6 elements stores 4 digits";
  EXPECT_EQ(page.EditTempoPIN().value(), 5);
  EXPECT_TRUE(page.PanelPIN().isVisible());
  // The user picks the second language: the controller shows it.
  page.ComboLingue().setFocus();
  // The starting language is not assumed: from index 0 Down leads to 1 and stores 1, from index 1
  // Up leads to 0 and stores 0.
  const int before = page.ComboLingue().currentIndex();
  QTest::keyClick(&page.ComboLingue(), before == 0 ? Qt::Key_Down : Qt::Key_Up);
  EXPECT_EQ(Item(kControllerAddress, kLanguageCode),
            unitsim::Bytes{std::uint8_t(before == 0 ? 1 : 0)});
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(SettingsPageTest, AControllerWithoutLanguageNamesLeavesTheChoiceDisabled) {
  // This has to come before Join(), when the page fills its list. With all 16 bytes at 0xFF no
  // language is listed, and both the combo and its label are disabled.
  SetControllerItem(kLanguagePointersCode, unitsim::Bytes(16, 0xFF));
  Join();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(Page().ComboLingue().isEnabled());
  EXPECT_EQ(Page().ComboLingue().count(), 0);
  EXPECT_FALSE(Page().findChild<QLabel*>(QStringLiteral("LabelLinguaAttiva"))->isEnabled());
}

TEST_F(SettingsPageTest, ThePcButtonSetsTheControllersClockToThePcs) {
  Join();
  ASSERT_FALSE(HasFatalFailure());
  QTest::mouseClick(&Page().ButtonDataPC(), Qt::LeftButton);
  EXPECT_EQ(Page().DatePicker().date(), QDate(2027, 3, 4));
  EXPECT_EQ(Page().TimePicker().time(), QTime(10, 20, 30));
  // The text shows hours and minutes only, while the picker's value above still holds the 30
  // seconds.
  EXPECT_EQ(Page().TimePicker().text(), "10.20");
  // Counted from the start of 2000: 9924 days * 86400 + 37230 seconds of the day = 857470830.
  const std::int64_t expected =
      QDate(2000, 1, 1).daysTo(QDate(2027, 3, 4)) * 86400 + 10 * 3600 + 20 * 60 + 30;
  // The clock goes out as a broadcast, which the units take without a reply.
  const auto offBy = [&] {
    const auto clock = System.Simulator().unitClock(kControllerAddress);
    return clock ? clock->secondsSince2000 - expected : -1;
  };
  // The simulated clock may run on after it is set, so up to 5 seconds more are accepted. A clock
  // that is missing or still behind gives a negative difference, and the wait goes on.
  EXPECT_TRUE(QTest::qWaitFor([&] { return offBy() >= 0 && offBy() <= 5; }, 5000)) << offBy();
}

TEST_F(SettingsPageTest, DisplayControlsWriteTheirItemAsTheUserMovesThem) {
  Join();
  ASSERT_FALSE(HasFatalFailure());
  constexpr std::uint16_t kContrastCode = 26, kBrightnessCode = 27, kScreenModeCode = 28;
  // One key press on a control, with the item it writes and the byte that item must hold
  // afterwards.
  struct TMove {
    QWidget* control;
    Qt::Key key;
    std::uint16_t code;
    std::uint8_t stored;
  };
  // The fixture's brightness 80, contrast 40, screen mode 0; the bars move
  // in steps of 5.
  const TMove moves[] = {
      {&Page().TrackBarLuminosita(), Qt::Key_Right, kBrightnessCode, 85},
      {&Page().TrackBarLuminosita(), Qt::Key_PageDown, kBrightnessCode, 80},
      {&Page().TrackBarLuminosita(), Qt::Key_End, kBrightnessCode, 100},
      {&Page().TrackBarContrasto(), Qt::Key_Left, kContrastCode, 35},
      {&Page().TrackBarContrasto(), Qt::Key_Home, kContrastCode, 0},
      {&Page().ComboScreenMode(), Qt::Key_Down, kScreenModeCode, 1},
      {&Page().ComboScreenMode(), Qt::Key_Up, kScreenModeCode, 0},
  };
  // Each move starts from the value the one before it left, so rows cannot be reordered freely:
  // brightness goes 80, 85, 80, 100, contrast 40, 35, 0 and the screen mode 0, 1, 0.
  for (const TMove& move : moves) {
    SCOPED_TRACE(move.control->objectName().toStdString() + " " + std::to_string(move.key));
    move.control->setFocus();
    QTest::keyClick(move.control, move.key);
    // There is no wait here: the write has to be finished when the key press returns.
    EXPECT_EQ(Item(kControllerAddress, move.code), unitsim::Bytes{move.stored});
  }
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(SettingsPageTest, PickedDateAndTimeSetTheControllersClock) {
  Join();
  ASSERT_FALSE(HasFatalFailure());
  const auto controllerClock = [this] {
    const auto clock = System.Simulator().unitClock(kControllerAddress);
    // A missing clock gives -1, which divided by 86400 is 0 and so never equals the picked day.
    return clock ? clock->secondsSince2000 : std::int64_t{-1};
  };
  // The day section goes one up: the controller's day follows, its time of
  // day stays.
  QDateEdit& date = Page().DatePicker();
  date.setFocus();
  // Up steps the selected section, so the day has to be selected before the key is sent.
  date.setSelectedSection(QDateTimeEdit::DaySection);
  const QDate picked = date.date().addDays(1);
  QTest::keyClick(&date, Qt::Key_Up);
  ASSERT_EQ(date.date(), picked);
  const std::int64_t day = QDate(2000, 1, 1).daysTo(picked);
  // The division drops the time of day, so only the day number is compared.
  EXPECT_TRUE(QTest::qWaitFor([&] { return controllerClock() / 86400 == day; }, 5000))
      << controllerClock();
  // The hour goes one up: the controller's time is the picked hour and
  // minute, on the same day.
  QTimeEdit& time = Page().TimePicker();
  time.setFocus();
  time.setSelectedSection(QDateTimeEdit::HourSection);
  const QTime hour = time.time().addSecs(3600);
  QTest::keyClick(&time, Qt::Key_Up);
  // Seconds are left out of the sum: picking a time has to start the controller at the full
  // minute, with 5 seconds allowed for the clock running on.
  const std::int64_t expected = day * 86400 + hour.hour() * 3600 + hour.minute() * 60;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return controllerClock() >= expected && controllerClock() <= expected + 5; }, 5000))
      << controllerClock() - expected;
}

TEST_F(SettingsPageTest, TheScrollTimeIsStoredOneLessThanShown) {
  Join();
  ASSERT_FALSE(HasFatalFailure());
  QSpinBox& scroll = Page().EditTempoScroll();
  // The stored byte is the shown value less one, and 0 wraps round to 255.
  for (const auto& [typed, stored] : {std::pair{"0", 255}, std::pair{"5", 4}}) {
    scroll.setFocus();
    // The selection makes the typed digit replace the old value. No Enter follows, so the digit
    // alone has to cause the write.
    scroll.selectAll();
    QTest::keyClicks(&scroll, QString::fromLatin1(typed));
    EXPECT_EQ(Item(kControllerAddress, kScrollCode), unitsim::Bytes{std::uint8_t(stored)});
    // The field keeps what was typed and does not turn to the stored byte.
    EXPECT_EQ(scroll.value(), QString::fromLatin1(typed).toInt());
  }
}

TEST_F(SettingsPageTest, AProbeThatLogsOtherwiseIsReportedInFourPartsAndShown) {
  Join();
  ASSERT_FALSE(HasFatalFailure());
  QTabBar& tabs = Page().TabPeriodoSensoriTabs();
  ASSERT_EQ(tabs.count(), 5);
  EXPECT_EQ(Page().TabKind(kRedoxTab), 3);
  EXPECT_EQ(Page().ComboPeriodoGrafico().currentIndex(), 0) << "the temperature logs a day";
  // The tab open at the start raises no message; the difference is reported when the tab of its
  // kind is selected.
  ASSERT_TRUE(Ui.Messages.empty());
  ClickTab(kRedoxTab);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].caption, Text(140));
  EXPECT_EQ(Ui.Messages[0].icon, TMessageIcon::Error);
  // The parts name the unit's address, the tab's text and the two differing periods in hours. The
  // combo then shows item 1, which stands for 168 hours, not item 2 for 720.
  EXPECT_EQ(Ui.Messages[0].text, Composed(304, "4") + Composed(305, tabs.tabText(kRedoxTab)) +
                                     Composed(306, "168") + Composed(307, "720"));
  EXPECT_EQ(Page().ComboPeriodoGrafico().currentIndex(), 1) << "the probe's week";
}

TEST_F(SettingsPageTest, NoRestoresThePeriodFromTheControllerOnTheSameTab) {
  Join();
  ASSERT_FALSE(HasFatalFailure());
  ClickTab(kPhTab);
  AnswerPeriodQuestion(false);
  PickNextPeriod();
  EXPECT_EQ(Ui.DialogsRun, 1);
  EXPECT_EQ(QuestionText, Composed(383, Page().TabPeriodoSensoriTabs().tabText(kPhTab)));
  EXPECT_EQ(Page().TabPeriodoSensoriTabs().currentIndex(), kPhTab);
  // The key had moved the combo on to item 2. After No it is back at item 1, and both the
  // controller's and the probe's element still hold 168.
  EXPECT_EQ(Page().ComboPeriodoGrafico().currentIndex(), 1);
  EXPECT_EQ(Word(kControllerAddress, kLoggingHoursCode, 1), 168);
  EXPECT_EQ(Word(kSensorUnit, kProbeHoursCode, 1), 168);
}

TEST_F(SettingsPageTest, YesWritesThePeriodOfTheKindAndOfItsProbes) {
  Join();
  ASSERT_FALSE(HasFatalFailure());
  ClickTab(kPhTab);
  AnswerPeriodQuestion(true);
  PickNextPeriod();
  EXPECT_EQ(Page().ComboPeriodoGrafico().currentIndex(), 2);
  EXPECT_EQ(Word(kControllerAddress, kLoggingHoursCode, 1), 720);
  EXPECT_EQ(Word(kSensorUnit, kProbeHoursCode, 1), 720);
  // Element 1 of the sensor unit is the pH probe; element 0 is the temperature probe, which must
  // keep its day of 24 hours.
  EXPECT_EQ(Word(kSensorUnit, kProbeHoursCode, 0), 24) << "other kinds stay";
}

TEST_F(SettingsPageTest, ThePinIsStoredOnEnterDigitByDigitAndTheDelayKeepsBit7) {
  Join();
  ASSERT_FALSE(HasFatalFailure());
  QLineEdit& pin = Page().EditPIN();
  pin.setFocus();
  pin.selectAll();
  QTest::keyClick(&pin, Qt::Key_Backspace);
  QTest::keyClicks(&pin, QStringLiteral("1a72"));
  // The letter and the 7 are both dropped, so 7 is not among the keypad's digits.
  EXPECT_EQ(pin.text(), "12") << "only the keys' digits pass";
  QTest::keyClick(&pin, Qt::Key_Return);
  // Unused digit places are filled with 255 and element 4 keeps its 0. The last element is the
  // delay with bit 7 set: 0x80 + 5 = 0x85.
  EXPECT_EQ(Item(kControllerAddress, kKeypadLockCode), (unitsim::Bytes{1, 2, 255, 255, 0, 0x85}));
  // Enter leaves the text selected, so the digits typed next replace it instead of being added to
  // it.
  EXPECT_EQ(pin.selectedText(), "12");
  QTest::keyClicks(&pin, QStringLiteral("12301"));
  EXPECT_EQ(pin.text(), "1230") << "a fifth digit is refused";
  QTest::keyClick(&pin, Qt::Key_Enter);
  EXPECT_EQ(Item(kControllerAddress, kKeypadLockCode), (unitsim::Bytes{1, 2, 3, 0, 0, 0x85}));
  QSpinBox& delay = Page().EditTempoPIN();
  delay.setFocus();
  QTest::keyClick(&delay, Qt::Key_Up);
  // The shown delay goes from 5 to 6 and bit 7 stays set: 0x85 becomes 0x86.
  EXPECT_EQ(Item(kControllerAddress, kKeypadLockCode)[5], 0x86);
  EXPECT_EQ(delay.value(), 6);
}

TEST_F(SettingsPageTest, UnlockingClearsTheFirstPinElementOnly) {
  Join();
  ASSERT_FALSE(HasFatalFailure());
  // No comes first, to show that the click alone changes nothing; the lock still holds the
  // fixture's PIN 123.
  Ui.Answer = TMessageResult::No;
  QTest::mouseClick(&Page().ButtonSbloccoTastiera(), Qt::LeftButton);
  EXPECT_EQ(Item(kControllerAddress, kKeypadLockCode), (unitsim::Bytes{1, 2, 3, 255, 0, 0x85}));
  Ui.Answer = TMessageResult::Yes;
  QTest::mouseClick(&Page().ButtonSbloccoTastiera(), Qt::LeftButton);
  EXPECT_EQ(Item(kControllerAddress, kKeypadLockCode), (unitsim::Bytes{255, 2, 3, 255, 0, 0x85}));
  // The digits 2 and 3 remain in memory, but the text ends at the first element that is no key,
  // here element 0 with 255.
  EXPECT_EQ(Page().EditPIN().text(), "");
  ASSERT_EQ(Ui.Messages.size(), 2u);
  EXPECT_EQ(Ui.Messages[1].text, Text(472));
  EXPECT_EQ(Ui.Messages[1].caption, Text(471));
  EXPECT_EQ(Ui.Messages[1].icon, TMessageIcon::Question);
}

TEST_F(SettingsPageTest, TwoSensorsOfAKindGiveOneTab) {
  // The salinity probe becomes a second temperature probe.
  unitsim::Bytes sensors = Item(kControllerAddress, kSensorsCode);
  // A record has 3 bytes with the kind in the first; the bound keeps to whole records.
  for (std::size_t record = 0; record + 2 < sensors.size(); record += 3)
    if (sensors[record] == 6) sensors[record] = 0;
  SetControllerItem(kSensorsCode, sensors);
  Join();
  ASSERT_FALSE(HasFatalFailure());
  QTabBar& tabs = Page().TabPeriodoSensoriTabs();
  // Kinds 0, 1, 3 and 4 are left, with kind 0 present twice but shown on one tab.
  ASSERT_EQ(tabs.count(), 4);
  for (int tab = 0; tab < tabs.count(); ++tab) EXPECT_NE(Page().TabKind(tab), 6);
  EXPECT_EQ(Page().TabKind(0), 0);
  EXPECT_EQ(tabs.tabText(0), Text(76));
}

TEST_F(SettingsPageTest, APeriodNoItemOffersLeavesTheChoiceEmpty) {
  // 500 hours is 0x01F4, so the low byte is 0xF4 and the high byte 1: 1 * 256 + 244 = 500.
  const std::uint8_t low = 500 & 0xFF, high = 500 >> 8;
  unitsim::Bytes hours = Item(kControllerAddress, kLoggingHoursCode);
  hours[0] = low;
  hours[1] = high;
  SetControllerItem(kLoggingHoursCode, hours);
  // The probe gets the same 500 hours as the controller. If the two differed, the page would
  // report that and the check for no messages would fail.
  unitsim::Bytes probes = Item(kSensorUnit, kProbeHoursCode);
  probes[0] = low;
  probes[1] = high;
  ASSERT_TRUE(System.Simulator().setItemValue(kSensorUnit, kProbeHoursCode, probes));
  Join();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Page().TabKind(Page().TabPeriodoSensoriTabs().currentIndex()), 0);
  EXPECT_EQ(Page().ComboPeriodoGrafico().currentIndex(), -1);
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(SettingsPageTest, TheFirstKeypadPictureBelongsToRevision0) {
  Join();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(Page().ImageTastiKTR010().isVisible());
  EXPECT_FALSE(Page().ImageTastiKTR020().isVisible());
  // A label can be visible and still be empty, so the picture itself is checked too.
  EXPECT_FALSE(Page().ImageTastiKTR010().pixmap().isNull());
}

class SettingsPageRevision2Test : public SettingsPageTest {
 protected:
  // The revision goes in through the constructor as a fixture patch. 0x21 rather than 0x20 shows
  // that the low digit does not keep the second picture from being chosen.
  SettingsPageRevision2Test() : SettingsPageTest(ControllerRevision(0x21)) {}
};

TEST_F(SettingsPageRevision2Test, TheSecondKeypadPictureBelongsToRevision0x20) {
  Join();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(Page().ImageTastiKTR010().isVisible());
  EXPECT_TRUE(Page().ImageTastiKTR020().isVisible());
  EXPECT_FALSE(Page().ImageTastiKTR020().pixmap().isNull());
  // Both labels have their picture loaded, also the hidden one. The comparison catches one picture
  // used for both, which the checks above would let through.
  EXPECT_NE(Page().ImageTastiKTR020().pixmap().toImage(),
            Page().ImageTastiKTR010().pixmap().toImage());
}

}  // namespace
}  // namespace reefdesk::test
