// The queue of test messages, step by step, with the module's status bits and
// the results of each send scripted.
#include <gtest/gtest.h>

#include <deque>

#include "sms_message.h"
#include "sms_test_queue.h"

namespace reefdesk::sms {
namespace {

using TButtons = TSmsTestQueue::TButtons;

// Drives the queue by hand, one Step at a time. Start filters the recipients and its result
// becomes the Sent flag; Step then gets the status bits, that flag and a scripted send that writes
// the same flag through a reference. The order of the steps matters, because a raised flag is what
// lets the next step go on to the next number or finish.
const QString kFirst = QStringLiteral("+391111");
const QString kSecond = QStringLiteral("+392222");
const QString kText = QStringLiteral("Test");

// A send that records each number and answers with the next scripted
// result, setting the sent flag on success as the data module does.
class ScriptedSend {
 public:
  ScriptedSend(bool& sent, std::deque<int> results) : FSent(sent), FResults(std::move(results)) {}
  TSmsTestQueue::TSend operator()() {
    // The callable holds this, so the ScriptedSend must outlive it. Each send() makes a new
    // callable, but the recorded numbers and the remaining results carry over from one to the
    // next.
    return [this](const QString& number, const QString& text) {
      EXPECT_EQ(text, kText);
      Numbers.append(number);
      FSent = false;
      // Once the script has run out, further sends succeed, so an empty list means that no send is
      // refused.
      const int result = FResults.empty() ? smsSent : FResults.front();
      if (!FResults.empty()) FResults.pop_front();
      FSent = result == smsSent;
      return result;
    };
  }
  QStringList Numbers;

 private:
  bool& FSent;
  std::deque<int> FResults;
};

class SmsTestQueueTest : public testing::Test {
 protected:
  // The page's start: the recipients queued and the sent flag raised when
  // any qualified.
  void Start(const QStringList& recipients) { Sent = Queue.Start(recipients, kText); }

  TSmsTestQueue Queue;
  bool Sent = false;
};

TEST_F(SmsTestQueueTest, TwoRecipientsAreSentOnTwoStepsThenTheButtonsComeBack) {
  Start({kFirst, kSecond});
  ScriptedSend send(Sent, {});
  TSmsTestQueue::TStep step = Queue.Step(0, Sent, send());
  EXPECT_EQ(send.Numbers, QStringList{kFirst});
  EXPECT_EQ(step.Buttons, TButtons::Unchanged);
  EXPECT_EQ(step.Text, 0);

  // The flag is still raised from the first send, yet the second number has to wait until the
  // sending bit clears.
  step = Queue.Step(kSendingBit, Sent, send());
  EXPECT_EQ(step.Buttons, TButtons::Disabled) << "the module is still sending";
  EXPECT_EQ(send.Numbers.size(), 1);

  step = Queue.Step(0, Sent, send());
  EXPECT_EQ(send.Numbers, (QStringList{kFirst, kSecond}));
  EXPECT_EQ(step.Buttons, TButtons::Unchanged);

  // The second send left the flag raised but no number remains, so this step clears the flag and
  // gives the buttons back. That is why the step after it changes nothing.
  step = Queue.Step(0, Sent, send());
  EXPECT_EQ(step.Buttons, TButtons::Enabled);
  EXPECT_EQ(step.Text, 0);
  EXPECT_FALSE(Sent);
  EXPECT_EQ(send.Numbers.size(), 2);
  EXPECT_EQ(Queue.Step(0, Sent, send()).Buttons, TButtons::Unchanged) << "nothing sent since";
}

TEST_F(SmsTestQueueTest, AFailedDeliveryNamesTheNumberLastSentAndEndsTheQueue) {
  Start({kFirst, kSecond});
  ScriptedSend send(Sent, {});
  Queue.Step(0, Sent, send());
  // One number has been sent, so the report must name kFirst and not kSecond, which is next in
  // line.
  const TSmsTestQueue::TStep step = Queue.Step(kFailedBit, Sent, send());
  EXPECT_EQ(step.Text, 744);
  EXPECT_EQ(step.Argument, kFirst);
  EXPECT_EQ(step.Buttons, TButtons::Enabled);
  EXPECT_EQ(send.Numbers, QStringList{kFirst}) << "the stopped queue sends nothing more";
  EXPECT_EQ(Queue.Index(), TSmsTestQueue::kStopped);
  EXPECT_TRUE(Queue.Numbers().isEmpty());
}

TEST_F(SmsTestQueueTest, AFailedBitBeforeTheFirstSendIsNotAReport) {
  Start({kFirst});
  ScriptedSend send(Sent, {});
  const TSmsTestQueue::TStep step = Queue.Step(kFailedBit, Sent, send());
  EXPECT_EQ(step.Text, 0);
  EXPECT_EQ(send.Numbers, QStringList{kFirst});
}

TEST_F(SmsTestQueueTest, ARefusedSendEndsTheQueueWithItsBox) {
  struct Case {
    int result;
    int text;
  };
  for (const Case& c : {Case{smsNoModule, 747}, Case{smsModuleOffline, 746},
                        Case{smsCommandFailed, 741}, Case{smsRefused, 326}}) {
    SCOPED_TRACE(c.result);
    // The one queue is restarted from kStopped in each turn, so Start has to replace the list and
    // the index that the refusal left behind.
    Start({kFirst, kSecond});
    ScriptedSend send(Sent, {c.result});
    const TSmsTestQueue::TStep step = Queue.Step(0, Sent, send());
    EXPECT_EQ(step.Text, c.text);
    EXPECT_EQ(step.Buttons, TButtons::Enabled);
    EXPECT_EQ(Queue.Index(), TSmsTestQueue::kStopped);
    // The refusal lowered the flag. Raising it by hand makes sure that the stopped queue, and not
    // the flag, is what holds back the second number.
    Sent = true;
    Queue.Step(0, Sent, send());
    EXPECT_EQ(send.Numbers, QStringList{kFirst}) << "nothing after the refusal";
  }
}

TEST_F(SmsTestQueueTest, AnEmptyOrStoppedQueueSendsNothing) {
  ScriptedSend send(Sent, {});
  Sent = true;
  EXPECT_EQ(Queue.Step(0, Sent, send()).Text, 0) << "never started: index -1";
  Start({QStringLiteral("+39"), QStringLiteral("+39123456789012345678")});
  EXPECT_FALSE(Sent) << "3 and 21 characters are left out";
  // Start has just lowered the flag because neither number qualified; it is raised again so that
  // the empty list is what the step meets.
  Sent = true;
  EXPECT_EQ(Queue.Step(kFailedBit, Sent, send()).Text, 0);
  EXPECT_TRUE(send.Numbers.isEmpty());
}

TEST_F(SmsTestQueueTest, OnlyQualifyingRecipientsAreQueued) {
  Start({QStringLiteral("+39"), kFirst, QStringLiteral("391234"), kSecond});
  EXPECT_EQ(Queue.Numbers(), (QStringList{kFirst, kSecond}));
  // The index counts in the filtered list: 0 is kFirst, although it came second among the
  // recipients.
  EXPECT_EQ(Queue.Index(), 0);
  EXPECT_TRUE(Sent);
}

}  // namespace
}  // namespace reefdesk::sms
