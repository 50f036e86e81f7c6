// The SMS module's page over the simulated system: when it opens, what it
// shows of the module, what its edits take and store, the alarm boxes, the
// battery, and the test queue stepped by the poll, each checked in the
// units' memory.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "edit_marking.h"
#include "poll_schedule.h"
#include "sms_page.h"

namespace reefdesk::test {
namespace {

// Drives the page in a connected window with key presses, mouse clicks and a few direct handler
// calls, then compares the widgets with the simulated units' items, parameters and write journal.
// The tests share one fixture: Connect reads the module's status, RunSmsCommand asks for the page,
// and Open does both and insists on a silent success. Tests that must change something before the
// page appears call those steps separately. Two derived fixtures alter the simulated system
// itself, and the queue test lets poll cycles read the status instead of Connect. Message boxes
// are recorded in Ui.Messages, which is cleared between steps so that counts cover a single
// action.
constexpr std::uint8_t kSmsAddress = 19;
constexpr std::uint16_t kStatusCode = 0;
constexpr std::uint16_t kPinCode = 1;
constexpr std::uint16_t kCentreCode = 2;
// One item holds the recipients as consecutive 21-byte texts, so recipient 2 starts at offset 21.
constexpr std::uint16_t kRecipientsCode = 3;
constexpr std::uint16_t kOwnNumberCode = 14;
// Unlike the items above, this one is read from the controller, not from the SMS module.
constexpr std::uint16_t kAlarmsCode = 38;
// A parameter, read back with setting() rather than itemValue(). Its values run against the combo
// box: index 0 means on and is stored as 1.
constexpr std::uint8_t kEnableParameter = 4;
const QString kRecipient = QStringLiteral("+390000000001");

// The inherited constructors let the derived fixtures below pass a system file and a function that
// changes it.
class SmsPageTest : public ConnectedWindowTest {
 protected:
  using ConnectedWindowTest::ConnectedWindowTest;

  // Finds the page by object name. It exists before it is opened, so a test may prepare its
  // widgets before RunSmsCommand.
  TSmsPage& Page() const { return *Window->findChild<TSmsPage*>("TabSMS"); }
  QString Text(int number) const { return UiText(*Module->Translator, number); }

  void RunSmsCommand() {
    // Triggering a disabled QAction does nothing, so it is enabled first. That way the command
    // itself has to decide whether the page may open.
    Window->Action("ActionSMS").setEnabled(true);
    Window->Action("ActionSMS").trigger();
  }
  // Connects and reads the module's status, as the poll's check of the
  // module does.
  void Connect() {
    ConnectAndShow();
    // A failed ASSERT returns just from the function it stands in, so the caller has to check
    // before going on.
    if (HasFatalFailure()) return;
    Module->ModuloSMS->SetSelectedDevice(0);
    ASSERT_TRUE(Module->StatoSMS->LoadCurrentDeviceData());
  }
  // Polls until the next check of the SMS module has run: the cycle that
  // checks sets the countdown to its full length again.
  void PollToTheNextSmsCheck() {
    // The countdown is compared after the cycle, so one that is already full on entry does not end
    // the wait by itself. The bound allows one cycle more than the countdown's length.
    for (int cycle = 0; cycle <= poll::kModuleCheckCycles; ++cycle) {
      PollCycle();
      if (Module->FSmsCheckCountdown == poll::kModuleCheckCycles) return;
    }
    FAIL() << "no check of the SMS module";
  }
  void Open() {
    Connect();
    if (HasFatalFailure()) return;
    RunSmsCommand();
    ASSERT_EQ(Window->PageControl().currentWidget(), &Page());
    ASSERT_TRUE(Ui.Messages.empty());
  }

  // A text of the unit's memory, up to its first zero byte.
  QString StoredText(std::uint16_t code, std::size_t offset, std::size_t size) {
    // A local copy of the item, which keeps the iterators below valid while the text is built. The
    // offset must lie inside the item, since begin is dereferenced.
    const auto bytes = *System.Simulator().itemValue(kSmsAddress, code);
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    // Without a zero byte the search stops at the end of the field, so a text that fills all its
    // bytes comes back whole.
    const auto end = std::find(begin, begin + static_cast<std::ptrdiff_t>(size), 0);
    return QString::fromLatin1(reinterpret_cast<const char*>(&*begin),
                               static_cast<int>(end - begin));
  }
  std::vector<std::uint8_t> Alarms() {
    return *System.Simulator().itemValue(kControllerAddress, kAlarmsCode);
  }
  // Existing text stays and the keys go in at the cursor, so a test that wants to replace a text
  // clears the edit first.
  void Type(QLineEdit& edit, const QString& keys) {
    edit.setFocus();
    QTest::keyClicks(&edit, keys);
  }
  bool Checked(const char* box) const { return Page().findChild<QCheckBox*>(box)->isChecked(); }
  // A click on a box, as the space key gives it.
  void Click(const char* box) {
    auto* check = Page().findChild<QCheckBox*>(box);
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
  }
};

TEST_F(SmsPageTest, ThePageOpensOnlyWithAnAnsweringModuleOfTheNewerFirmware) {
  Connect();
  // One flag is raised at a time and lowered again before the next, so either must be enough to
  // refuse the page, with the same message. With both down, the last part shows that nothing else
  // was blocking it.
  for (bool* flag : {&Module->FSmsModuleOffline, &Module->FSmsModuleOldFirmware}) {
    *flag = true;
    Ui.Messages.clear();
    RunSmsCommand();
    EXPECT_NE(Window->PageControl().currentWidget(), &Page());
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].text, Text(877));
    EXPECT_EQ(Ui.Messages[0].caption, Text(595));
    EXPECT_EQ(Ui.Messages[0].icon, TMessageIcon::Error);
    *flag = false;
  }
  Ui.Messages.clear();
  RunSmsCommand();
  EXPECT_EQ(Window->PageControl().currentWidget(), &Page());
  EXPECT_EQ(Page().PageControlSMS().currentWidget(), &Page().TabImpostazioniSMS());
  EXPECT_TRUE(Ui.Messages.empty());
  EXPECT_EQ(Window->GetNavigationControl(1010)->objectName(), "ButtonSMS");
}

TEST_F(SmsPageTest, ThePageShowsTheModulesState) {
  Open();
  EXPECT_EQ(Page().comboStatoSMS().currentIndex(), 0) << "switched on";
  EXPECT_EQ(Page().editPinSim().text(), "1234");
  EXPECT_EQ(Page().editPinSim().echoMode(), QLineEdit::Password);
  EXPECT_EQ(Page().editNumCentroMessaggi().text(), "+390000000000");
  EXPECT_EQ(Page().editNumSIM().text(), "+390000000009");
  EXPECT_EQ(Page().editDestinatario1().text(), kRecipient);
  EXPECT_EQ(Page().editDestinatario2().text(), "");
  EXPECT_EQ(Page().JvProgressBarBattSMS().value(), 90);
  EXPECT_EQ(Page().staticPercentualeBattSMS().text(), "90%");
  // Element 0 holds 0x03: temperature and pH; element 1 the light.
  for (QCheckBox* box : Page().AlarmBoxes()) {
    const int tag = box->property("Tag").toInt();
    // Eight tags share one element: 0x03 sets bits 0 and 1, so tags 0 and 1 are checked, and tag 8
    // is bit 0 of element 1.
    EXPECT_EQ(box->isChecked(), tag <= 1 || tag == 8) << box->objectName().toStdString();
  }
  EXPECT_FALSE(IsMarkedEdited(Page().editPinSim()));
  // isVisible is also false for a child of a hidden sheet, so this holds whether the button or its
  // parent is hidden.
  EXPECT_FALSE(Page().buttonSMSTest().isVisible());
  EXPECT_FALSE(Page().ButtonInviaSMS().isVisible());
}

TEST_F(SmsPageTest, TheStateChoiceGoesToTheModuleAndARefusalShowsItsStateAgain) {
  Open();
  QTest::keyClick(&Page().comboStatoSMS(), Qt::Key_Down);
  EXPECT_EQ(System.Simulator().journal(kSmsAddress)->setting(kEnableParameter), 0);
  QTest::keyClick(&Page().comboStatoSMS(), Qt::Key_Up);
  EXPECT_EQ(System.Simulator().journal(kSmsAddress)->setting(kEnableParameter), 1);

  // Queued after two accepted changes, so the refusal meets the third. The combo box has then
  // already moved to index 1 and must return to 0, while the parameter keeps its 1.
  ASSERT_TRUE(System.Simulator().queueFault(kSmsAddress, {unitsim::FaultKind::kReplyCode, 147}));
  QTest::keyClick(&Page().comboStatoSMS(), Qt::Key_Down);
  EXPECT_EQ(Page().comboStatoSMS().currentIndex(), 0) << "refilled: the module is on";
  EXPECT_EQ(System.Simulator().journal(kSmsAddress)->setting(kEnableParameter), 1);
}

TEST_F(SmsPageTest, NumberEditsTakeDigitsAndOneLeadingPlus) {
  Open();
  struct Case {
    const char* typed;
    const char* shown;
  };
  // The hidden sheets' number edits take the same keys as the shown ones.
  for (QLineEdit* edit :
       {&Page().editNumSIM(), &Page().EditNumDestinatario(), &Page().EditNumMittente()})
    for (const Case& c : {Case{"a+39+1x2", "+3912"}, Case{"39+12", "3912"}, Case{"++3", "+3"},
                          Case{"12345678901234567890123", "123456789012345678901"}}) {
      SCOPED_TRACE(edit->objectName().toStdString() + " " + c.typed);
      edit->clear();
      Type(*edit, QString::fromLatin1(c.typed));
      EXPECT_EQ(edit->text(), c.shown);
    }
  // Continues with the 21 digits the last case left in this edit. The cursor is at the front,
  // where a plus would be allowed, so the length alone refuses it.
  QLineEdit& edit = Page().editNumSIM();
  edit.setCursorPosition(0);
  QTest::keyClick(&edit, '+');
  EXPECT_EQ(edit.text(), "123456789012345678901") << "full: nothing more";
  edit.setText("39");
  edit.setCursorPosition(0);
  QTest::keyClick(&edit, '+');
  EXPECT_EQ(edit.text(), "+39") << "a plus in front of a number without one";
  // The cursor stands just behind the new plus, so Backspace removes it. This also shows that the
  // key filter lets editing keys through.
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "39");
  // The PIN still holds "1234" from the module, so there is room for the 9 and the other four keys
  // are lost.
  Type(Page().editPinSim(), "98765");
  EXPECT_EQ(Page().editPinSim().text(), "12349") << "the PIN takes 5 characters";
}

TEST_F(SmsPageTest, StoringAddsThePlusKeepsThePinAndMarksNothingAfterwards) {
  Open();
  Page().editPinSim().clear();
  // The leading zeros must survive, which they would not if the PIN were stored as a number.
  Type(Page().editPinSim(), "0042");
  Page().editNumSIM().clear();
  Type(Page().editDestinatario2(), "391234");
  EXPECT_TRUE(IsMarkedEdited(Page().editDestinatario2()));
  // The journal also holds earlier writes, so the count taken here marks where those of the store
  // button begin.
  const std::size_t before = System.Simulator().journal(kSmsAddress)->itemWrites().size();
  QTest::mouseClick(Page().findChild<QPushButton*>("ButtonSMSImpostazioniMemorizza"),
                    Qt::LeftButton);
  // The PIN, the centre, the own number, then recipients 1 and 2.
  std::vector<std::pair<int, std::size_t>> order;
  const auto journal = *System.Simulator().journal(kSmsAddress);
  for (std::size_t i = before; i < journal.itemWrites().size(); ++i)
    order.emplace_back(journal.itemWrites()[i].code, journal.itemWrites()[i].element);
  // The centre and recipient 1 were not edited but are written too: storing sends all the fields,
  // not just the marked ones.
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[0].first, kPinCode);
  EXPECT_EQ(order[1].first, kCentreCode);
  EXPECT_EQ(order[2].first, kOwnNumberCode);
  EXPECT_EQ(order[3].first, kRecipientsCode);
  EXPECT_EQ(order[4].first, kRecipientsCode);
  EXPECT_LT(order[3].second, order[4].second);
  EXPECT_EQ(StoredText(kPinCode, 0, 7), "0042");
  EXPECT_EQ(StoredText(kOwnNumberCode, 0, 21), "+") << "an empty number";
  EXPECT_EQ(StoredText(kRecipientsCode, 21, 21), "+391234");
  EXPECT_EQ(StoredText(kRecipientsCode, 0, 21), kRecipient);
  // The page shows the number as it was stored, with the plus that was not typed.
  EXPECT_EQ(Page().editDestinatario2().text(), "+391234");
  for (QLineEdit* edit : {&Page().editPinSim(), &Page().editDestinatario2(), &Page().editNumSIM()})
    EXPECT_FALSE(IsMarkedEdited(*edit)) << edit->objectName().toStdString();
}

TEST_F(SmsPageTest, AlarmBoxesSetTheirBitInTheirElement) {
  Open();
  // The steps build on each other from 0x03, 0x01. Redox is bit 3, so 0x03 becomes 0x0B; clearing
  // temperature, bit 0, gives 0x0A; the light then clears element 1 and leaves element 0 alone.
  Click("CheckAllarmeRedoxSMS");
  EXPECT_EQ(Alarms(), (std::vector<std::uint8_t>{0x0B, 0x01}));
  Click("CheckAllarmeTemperaturaSMS");
  EXPECT_EQ(Alarms(), (std::vector<std::uint8_t>{0x0A, 0x01}));
  Click("CheckAllarmeLuceSMS");
  EXPECT_EQ(Alarms(), (std::vector<std::uint8_t>{0x0A, 0x00}));
}

TEST_F(SmsPageTest, ANewBatteryIsSentOnYesAndItsFailuresReported) {
  Open();
  // The failing reply is set before the answer No, so a command sent in spite of it would add a
  // second message box.
  ASSERT_TRUE(System.Simulator().setNewBatteryReply(kSmsAddress, 3));
  Ui.Answer = TMessageResult::No;
  QTest::mouseClick(&Page().ButtonNuovaBatteria(), Qt::LeftButton);
  ASSERT_EQ(Ui.Messages.size(), 1u) << "the question alone";
  EXPECT_EQ(Ui.Messages[0].text, Text(740));
  EXPECT_EQ(Ui.Messages[0].icon, TMessageIcon::Question);

  Ui.Answer = TMessageResult::Yes;
  Ui.Messages.clear();
  QTest::mouseClick(&Page().ButtonNuovaBatteria(), Qt::LeftButton);
  // The question comes first and the report second. The answer stays Yes for the rest of the test.
  ASSERT_EQ(Ui.Messages.size(), 2u);
  EXPECT_EQ(Ui.Messages[1].text, UiComposedText(*Module->Translator, 497, "-10"));
  EXPECT_EQ(Ui.Messages[1].caption, Text(495));
  EXPECT_EQ(Page().JvProgressBarBattSMS().value(), 90);

  // Here the module refuses the command instead of answering it with a failure result, which leads
  // to a different text, 741 instead of 497.
  ASSERT_TRUE(System.Simulator().queueFault(kSmsAddress, {unitsim::FaultKind::kReplyCode, 147}));
  Ui.Messages.clear();
  QTest::mouseClick(&Page().ButtonNuovaBatteria(), Qt::LeftButton);
  ASSERT_EQ(Ui.Messages.size(), 2u);
  EXPECT_EQ(Ui.Messages[1].text, UiComposedText(*Module->Translator, 741, "-9"));
  EXPECT_EQ(Page().staticPercentualeBattSMS().text(), "90%");

  ASSERT_TRUE(System.Simulator().setNewBatteryReply(kSmsAddress, 0));
  Ui.Messages.clear();
  QTest::mouseClick(&Page().ButtonNuovaBatteria(), Qt::LeftButton);
  // Success adds no box to the question, and the page goes to 100 at once.
  EXPECT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Page().JvProgressBarBattSMS().value(), 100);
  EXPECT_EQ(Page().staticPercentualeBattSMS().text(), "100%");
}

// A controller whose SensoriPerAllarmeSMS has one element.
class SmsOneAlarmElementTest : public SmsPageTest {
 protected:
  SmsOneAlarmElementTest()
      : SmsPageTest("full-system.json", [](unitsim::SystemFixture& system) {
          for (auto& unit : system.units)
            if (unit->identity.address == kControllerAddress) {
              unitsim::DataItem& alarms = unit->items.at(kAlarmsCode);
              // The column count and the value shrink together, so the item really has one element
              // and the light's element 1 does not exist.
              alarms.columns = 1;
              alarms.value = {0x03};
            }
        }) {}
};

TEST_F(SmsOneAlarmElementTest, TheLightBoxIsNeitherFilledNorWritten) {
  Connect();
  // Checked by hand between connecting and opening, which is why Open is not used. A fill that
  // treated the absent element as zero would uncheck it.
  Page().AlarmBoxes().back()->setChecked(true);
  RunSmsCommand();
  EXPECT_TRUE(Checked("CheckAllarmeLuceSMS")) << "not filled: it keeps what it showed";
  Click("CheckAllarmeLuceSMS");
  Click("CheckAllarmeLuceSMS");
  EXPECT_EQ(Alarms(), std::vector<std::uint8_t>{0x03});
  // The memory alone would not prove this, because the two clicks could write opposite values and
  // end at 0x03 again.
  EXPECT_TRUE(System.Simulator().journal(kControllerAddress)->writesOf(kAlarmsCode).empty());
}

// A system without an SMS module on the bus.
class SmsWithoutModuleTest : public SmsPageTest {
 protected:
  SmsWithoutModuleTest()
      : SmsPageTest("full-system.json", [](unitsim::SystemFixture& system) {
          std::erase_if(system.units,
                        [](const auto& unit) { return unit->identity.address == kSmsAddress; });
        }) {}
};

TEST_F(SmsWithoutModuleTest, ThePageDoesNotOpen) {
  // Connect would insist on reading the module's status, which needs a module that answers.
  ConnectAndShow();
  ASSERT_FALSE(Module->HasSmsModule());
  RunSmsCommand();
  EXPECT_NE(Window->PageControl().currentWidget(), &Page());
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, Text(877));
  EXPECT_EQ(Ui.Messages[0].caption, Text(595));
}

// The test queue driven by the poll's checks of the module.
using SmsQueueTest = SmsPageTest;

TEST_F(SmsQueueTest, AFailedDeliveryIsReportedInsideThePollWithoutANestedCycle) {
  ConnectForPolling();
  // A first check by the poll gives the page command a known module state, in place of the direct
  // read in Connect.
  PollToTheNextSmsCheck();
  RunSmsCommand();
  ASSERT_EQ(Window->PageControl().currentWidget(), &Page());
  // The handler is called directly, which needs no visible button; on the sheet the page opens
  // with, it is not visible.
  Page().buttonSMSTestClick();
  EXPECT_FALSE(Page().buttonSMSTest().isEnabled());
  EXPECT_EQ(Page().buttonSMSTest().text(), Text(742));
  // The empty second recipient is not queued, so the one message sent by the next check brings the
  // index to 1, past the end of the list.
  ASSERT_EQ(Page().TestQueue().Numbers(), QStringList{kRecipient});
  PollToTheNextSmsCheck();
  ASSERT_EQ(Page().TestQueue().Index(), 1) << "the message went out";
  EXPECT_TRUE(Module->FSmsSent);

  // Set after the message has gone out, so the next check reads this status as the outcome of that
  // message.
  ASSERT_TRUE(System.Simulator().setItemValue(kSmsAddress, kStatusCode, {0x10, 0, 0x08, 18, 90}));
  std::uint64_t during = 0;
  Ui.WhileMessageShows = [&] {
    const std::uint64_t before = System.Simulator().counters().received;
    // Stands for the poll timer firing while the box is open. The handler must return without
    // sending anything, which the simulator's count of received traffic shows.
    Module->TimerRefreshTimer();
    during = System.Simulator().counters().received - before;
  };
  PollToTheNextSmsCheck();
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].text, UiComposedText(*Module->Translator, 744, kRecipient));
  EXPECT_EQ(Ui.Messages[0].caption, Text(595));
  EXPECT_EQ(during, 0u) << "no poll cycle ran inside the box";
  // A failed delivery ends the queue, and the three buttons become usable again with their common
  // text.
  EXPECT_EQ(Page().TestQueue().Index(), sms::TSmsTestQueue::kStopped);
  for (QPushButton* button :
       {&Page().buttonSMSTest(), &Page().ButtonInviaSMS(), &Page().ButtonCancellaSMS()}) {
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), Text(731));
  }
}

}  // namespace
}  // namespace reefdesk::test
