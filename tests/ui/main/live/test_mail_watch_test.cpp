// The wait for a test e-mail, alone on an injected clock, and in the window
// at the end of the poll cycles of a connected system.
#include "test_mail_watch.h"

#include "caption_texts.h"
#include "connected_window_fixture.h"
#include "ethernet_page.h"

namespace reefdesk::test {
namespace {

using TOutcome = TTestMailWatch::TOutcome;

TEST(TestMailWatch, TheModulesAnswerEndsTheWaitOnce) {
  struct Case {
    int status;
    TOutcome outcome;
  };
  for (const Case& c : std::vector<Case>{{2, TOutcome::Sent},
                                         {3, TOutcome::Failed},
                                         {0, TOutcome::Idle},
                                         {1, TOutcome::Sending},
                                         {-1, TOutcome::Sending}}) {
    TTestMailWatch watch;
    // Each round uses a fresh watch, because a final status closes the wait and a closed watch
    // would answer None to the next case.
    watch.Start(0);  // a start at tick 0 is a start
    EXPECT_EQ(watch.Check(100, [&] { return c.status; }), c.outcome) << c.status;
    const bool ended = c.outcome != TOutcome::Sending;
    EXPECT_EQ(watch.Waiting(), !ended);
    // Status 2 would give Sent on a running wait, so None here can only mean that the first answer
    // already closed it.
    if (ended) {
      EXPECT_EQ(watch.Check(200, [] { return 2; }), TOutcome::None);
    }
  }
}

TEST(TestMailWatch, AfterTheTimeOutNothingMoreIsRead) {
  TTestMailWatch watch;
  int reads = 0;
  const auto sending = [&] {
    ++reads;
    return 1;
  };
  // Before Start the check gives None without calling the reader, which is why reads is 1 and not
  // 2 after the next check.
  EXPECT_EQ(watch.Check(0, sending), TOutcome::None);
  watch.Start(1000);
  // The limit itself still belongs to the wait: started at 1000, the check at 1000 + kTimeoutMs
  // reads the status, and one tick later the wait times out.
  EXPECT_EQ(watch.Check(1000 + TTestMailWatch::kTimeoutMs, sending), TOutcome::Sending);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(watch.Check(1001 + TTestMailWatch::kTimeoutMs, sending), TOutcome::TimedOut);
  EXPECT_EQ(reads, 1) << "the status is not read after the time-out";
  EXPECT_EQ(watch.Check(2000 + TTestMailWatch::kTimeoutMs, sending), TOutcome::None);
  EXPECT_EQ(reads, 1);
}

class TestMailWindowTest : public ConnectedWindowTest {};

TEST_F(TestMailWindowTest, AMailStuckSendingGivesOneBoxAfterThirtySeconds) {
  constexpr std::uint8_t kEthernetAddress = 18;
  constexpr std::uint16_t kTestMailStatus = 12;
  // Status 1 keeps the watch in Sending, so only the clock can end this wait.
  ASSERT_TRUE(System.Simulator().setItemValue(kEthernetAddress, kTestMailStatus, {1}));
  ConnectAndShow();
  TEthernetPage& page = Window->TabEthernet();
  // Button and label are set by hand to the look of a running send, so their change at the end
  // must come from the time-out.
  page.ButtonTestMail().setEnabled(false);
  page.LabelTestMail().show();
  Window->StartTestMail();
  Clock.Now += 1000;
  Window->RefreshStatus(0, false);
  EXPECT_TRUE(Ui.Messages.empty());
  EXPECT_TRUE(Window->TestMailWatch().Waiting());
  // The wait is now kTimeoutMs + 1000 old, past the limit.
  Clock.Now += TTestMailWatch::kTimeoutMs;
  Window->RefreshStatus(0, false);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].caption, UiText(*Module->Translator, 656));
  EXPECT_EQ(Ui.Messages[0].text, UiText(*Module->Translator, 660));
  EXPECT_TRUE(page.ButtonTestMail().isEnabled());
  EXPECT_TRUE(page.LabelTestMail().isHidden());
  Window->RefreshStatus(0, false);
  EXPECT_EQ(Ui.Messages.size(), 1u) << "one box";
}

}  // namespace
}  // namespace reefdesk::test
