// A text message sent now through the SMS module: the results of a send and
// the module command that carries it.
#pragma once

#include <QString>
#include <optional>

#include "device_command.h"

namespace reefdesk::sms {

enum TSmsResult : int {
  smsSent = 0,
  smsNoModule = 2,
  smsModuleOffline = 3,
  smsCommandFailed = 4,
  // The number or the text does not fit the message record, or holds a
  // character that would end its part early: nothing is sent.
  smsRefused = 5,
};

// The reply room the module's answer is given.
inline constexpr std::size_t kSmsReplyCapacity = 200;

// The command for the number and the text in the units' code page; none when
// the record refuses either.
std::optional<commands::CommandRequest> SmsRequest(const QString& number, const QString& text);

}  // namespace reefdesk::sms
