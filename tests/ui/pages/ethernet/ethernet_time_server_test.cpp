// The time-server sheet, held but never shown, over the simulated module: its
// store, the silent look-up of the automatic server, and the test that sets
// the system's clocks from the module's.
#include "ethernet_page_fixture.h"
#include "pc_clock.h"

namespace reefdesk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives the time-server sheet through its controls and reads the result from the simulated module
// and controller. Waits are recorded instead of slept, so the busy case runs without delay and its
// length can still be checked. Each test opens the sheet first, which connects and puts the
// recording sleeper into the module. The clock tests then script the module's replies before
// pressing the button, and compare the message shown and the controller's clock.
class TRecordingSleeper final : public TSleeper {
 public:
  explicit TRecordingSleeper(std::vector<std::chrono::milliseconds>& waits) : FWaits(waits) {}
  void Sleep(std::chrono::milliseconds duration) override { FWaits.push_back(duration); }

 private:
  // Refers to the fixture's list, because the module takes ownership of the sleeper and the test
  // still has to read the waits.
  std::vector<std::chrono::milliseconds>& FWaits;
};

class EthernetTimeServerTest : public EthernetPageTest {
 protected:
  static constexpr std::int64_t kSecondsPerDay = 86400;
  // 2031-05-06 07:08:09 in seconds since 2000-01-01.
  static constexpr std::int64_t kModuleTime = 11448 * kSecondsPerDay + 7 * 3600 + 8 * 60 + 9;

  void OpenTimeServer() {
    Open();
    if (HasFatalFailure()) return;
    // Has to follow Open, which makes the connection the module works over, and precede any press
    // of the test button, or the wait would be a real one.
    Module->SetSleeper(std::make_unique<TRecordingSleeper>(Waits));
    ShowSheet("TabSNTP");
  }
  std::int64_t ControllerClock() {
    return System.Simulator().unitClock(kControllerAddress)->secondsSince2000;
  }
  void ExpectFailure(const char* code) {
    // Exactly one message is expected, so a test that fails the clock twice clears the list in
    // between.
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].text, UiComposedText(*Module->Translator, 697, code));
    EXPECT_EQ(Ui.Messages[0].caption, Text(694));
    EXPECT_EQ(Ui.Messages[0].icon, TMessageIcon::Error);
  }
  std::vector<std::chrono::milliseconds> Waits;
};

TEST_F(EthernetTimeServerTest, UntickedStoresNoServerWhateverTheEditShows) {
  OpenTimeServer();
  EXPECT_TRUE(Page().CheckSyncSNTP().isChecked());
  EXPECT_EQ(Page().EditSNTPAddress().text(), "192.168.1.3");
  Retype(Page().EditSNTPAddress(), "192.0.2.123");
  Page().ActionMemorizzaSNTPExecute();
  EXPECT_EQ(Item(kSntpCode), (Bytes{192, 0, 2, 123}));
  // Unticking hides the edit but the address typed above was already stored; the next store has to
  // overwrite it with zeros.
  Click(Page().CheckSyncSNTP());
  EXPECT_FALSE(Page().EditSNTPAddress().isVisible());
  Page().ActionMemorizzaSNTPExecute();
  EXPECT_EQ(Item(kSntpCode), (Bytes{0, 0, 0, 0}));
  // After the store the box still agrees with the module, where four zeros mean no server.
  EXPECT_FALSE(Page().CheckSyncSNTP().isChecked()) << "shown again";
}

TEST_F(EthernetTimeServerTest, TickingLooksUpTheAutomaticServerOnlyWithoutAnAddress) {
  Dns.Answer("time.example.org", TFakeDnsServer::kTypeA,
             {{"time.example.org", TFakeDnsServer::kTypeA, "192.0.2.123"}});
  OpenTimeServer();
  Module->KryRegistryData->SetStringData("TimeServerName", "time.example.org");
  // The sheet opens ticked with an address, so this click unticks it and the next one ticks it
  // again.
  Click(Page().CheckSyncSNTP());
  const std::size_t asked = Dns.Questions().size();
  Click(Page().CheckSyncSNTP());
  EXPECT_EQ(Dns.Questions().size(), asked) << "an address is set: no query";
  Click(Page().CheckSyncSNTP());
  // The address is cleared while the box is unticked, so that the next tick finds none and asks
  // the DNS server.
  Page().EditSNTPAddress().SetAddress({0, 0, 0, 0});
  Click(Page().CheckSyncSNTP());
  EXPECT_EQ(Page().EditSNTPAddress().text(), "192.0.2.123");
  EXPECT_EQ(Page().LabelServerSNTPName().text(), "time.example.org");

  Module->KryRegistryData->SetStringData("TimeServerName", "");
  Click(Page().CheckSyncSNTP());
  Page().EditSNTPAddress().SetAddress({0, 0, 0, 0});
  Click(Page().CheckSyncSNTP());
  EXPECT_TRUE(Ui.Messages.empty()) << "an automatic look-up fails silently";
}

TEST_F(EthernetTimeServerTest, TheModulesClockSetsTheSystemsClocks) {
  for (std::uint8_t flags : {std::uint8_t{0x05}, std::uint8_t{0x07}}) {
    SCOPED_TRACE(flags);
    // The window exists from the second pass on, so both flag values run over one connection.
    if (Window == nullptr) OpenTimeServer();
    ASSERT_TRUE(System.Simulator().setUnitClock(kEthernetAddress, {kModuleTime, false}));
    // Starts the controller at 0, decades away from the module's time, so that a clock near that
    // time can only have been set.
    ASSERT_TRUE(System.Simulator().setUnitClock(kControllerAddress, {0, false}));
    ASSERT_TRUE(System.Simulator().setClockScript(kEthernetAddress, {0, flags, false}));
    Ui.Messages.clear();
    QTest::mouseClick(&Page().ButtonTestSNTP(), Qt::LeftButton);
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_TRUE(Ui.Messages[0].text.startsWith(Text(698) + QStringLiteral("\n\n")));
    EXPECT_EQ(Ui.Messages[0].icon, TMessageIcon::Information);
    // The clock is polled for up to ten seconds, as it need not be set when the click returns, and
    // ten minutes of difference are allowed.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::abs(ControllerClock() - kModuleTime) < 600; }, 10000))
        << ControllerClock();
    // The first reply was complete, so no wait was needed.
    EXPECT_TRUE(Waits.empty());
  }
}

TEST_F(EthernetTimeServerTest, AModuleStillSynchronisingAfterTheWaitGivesCode3) {
  OpenTimeServer();
  // The first number is how many replies say busy. Two of them use up the first question and the
  // one repeated after the wait.
  ASSERT_TRUE(System.Simulator().setClockScript(kEthernetAddress, {2, 0x07, false}));
  QTest::mouseClick(&Page().ButtonTestSNTP(), Qt::LeftButton);
  ExpectFailure("3");
  EXPECT_EQ(Waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(3000)});
}

TEST_F(EthernetTimeServerTest, AReplyShorterThanItsFlagsSetsNoClock) {
  OpenTimeServer();
  ASSERT_TRUE(System.Simulator().setUnitClock(kEthernetAddress, {kModuleTime, false}));
  ASSERT_TRUE(System.Simulator().setUnitClock(kControllerAddress, {0, false}));
  ASSERT_TRUE(System.Simulator().setClockScript(kEthernetAddress, {0, 0x07, true}));
  QTest::mouseClick(&Page().ButtonTestSNTP(), Qt::LeftButton);
  ExpectFailure("1");
  // The clock started at 0 and is still within its first hour, so the module's time in 2031 was
  // not taken over.
  EXPECT_LT(ControllerClock(), 3600) << "kept";

  Ui.Messages.clear();
  // Busy once and then short: the same flaw as above, but after the wait, so the code is 2 instead
  // of 1.
  ASSERT_TRUE(System.Simulator().setClockScript(kEthernetAddress, {1, 0x05, true}));
  QTest::mouseClick(&Page().ButtonTestSNTP(), Qt::LeftButton);
  ExpectFailure("2");
}

}  // namespace
}  // namespace reefdesk::test
