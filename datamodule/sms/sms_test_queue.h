// The queue of test messages of the SMS page: one message to each recipient
// that qualifies, sent one per step of the poll's SMS check, since the module
// takes one message at a time and reports in its status when it is busy
// sending and whether the last message failed.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace reefdesk::sms {

// Bits of the module's status (FlagStatoSMS): in byte 0 the module is
// switched on; in byte 2 it is sending, and the last message failed.
inline constexpr int kModuleOnBit = 0x10;
inline constexpr int kSendingBit = 0x04;
inline constexpr int kFailedBit = 0x08;

class TSmsTestQueue {
 public:
  // The index of a queue that is stopped.
  static constexpr int kStopped = -1;

  // What a step asks of the page.
  enum class TButtons { Unchanged, Disabled, Enabled };
  struct TStep {
    TButtons Buttons = TButtons::Unchanged;
    // The text number of the box to show (0: none) and the number composed
    // into it (the failed recipient's).
    int Text = 0;
    QString Argument;
  };
  // Sends text to number: 0 sent, otherwise why not (the data module's
  // results).
  using TSend = std::function<int(const QString& number, const QString& text)>;

  // A new queue of the recipients that qualify (IsQueueableNumber), from
  // the first; true when any did.
  bool Start(const QStringList& recipients, const QString& text);
  // One step, after the poll read the module's status byte 2: nothing while
  // the module sends; otherwise, once a message went out (sent, which the
  // step clears and a successful send sets again), the report of a failed
  // delivery or the next message. The buttons come back when the queue ends.
  TStep Step(int statusByte2, bool& sent, const TSend& send);

  const QStringList& Numbers() const { return FNumbers; }
  int Index() const { return FIndex; }

 private:
  void Stop();

  QStringList FNumbers;
  int FIndex = kStopped;
  QString FText;
};

}  // namespace reefdesk::sms
