/*
 * Sends a text to a list of numbers, one per call of Step, and stops at the first failure. The
 * sent flag drives it: no step sends while it is false, so the caller must have it set for the
 * first message.
 */
#include "sms_test_queue.h"

#include "number_entry.h"
#include "sms_message.h"

namespace reefdesk::sms {

namespace {

// The boxes of a queue that ends early.
constexpr int kDeliveryFailedText = 744;
constexpr int kNoModuleText = 747;
constexpr int kModuleOfflineText = 746;
constexpr int kCommandFailedText = 741;
constexpr int kNotSentText = 326;

int RefusalText(int result) {
  switch (result) {
    case smsNoModule:
      return kNoModuleText;
    case smsModuleOffline:
      return kModuleOfflineText;
    case smsCommandFailed:
      return kCommandFailedText;
    default:
      return kNotSentText;
  }
}

}  // namespace

bool TSmsTestQueue::Start(const QStringList& recipients, const QString& text) {
  FNumbers.clear();
  FIndex = 0;
  FText = text;
  // Numbers that do not qualify are dropped silently; duplicates stay and each gets its message.
  for (const QString& number : recipients)
    if (IsQueueableNumber(number)) FNumbers.append(number);
  return !FNumbers.isEmpty();
}

void TSmsTestQueue::Stop() {
  FIndex = kStopped;
  FNumbers.clear();
}

TSmsTestQueue::TStep TSmsTestQueue::Step(int statusByte2, bool& sent, const TSend& send) {
  // The flag stays set while the module sends, so the outcome is judged on a later step.
  if (statusByte2 & kSendingBit) return {TButtons::Disabled, 0, {}};
  if (!sent) return {};
  sent = false;
  TStep step{TButtons::Enabled, 0, {}};
  // Past the first message, the one before the index is the last sent.
  if (FIndex > 0 && (statusByte2 & kFailedBit)) {
    step.Text = kDeliveryFailedText;
    // Read before Stop, which empties the list. Stop also sets the index to -1, so the send below
    // is skipped.
    step.Argument = FNumbers.value(FIndex - 1);
    Stop();
  }
  // With two recipients, two steps send and the third finds index 2 past the end and returns with
  // the buttons enabled.
  if (FIndex >= 0 && FIndex < FNumbers.size()) {
    const int result = send(FNumbers.at(FIndex), FText);
    ++FIndex;
    if (result == smsSent) return {};
    Stop();
    step.Text = RefusalText(result);
  }
  return step;
}

}  // namespace reefdesk::sms
