/*
 * Builds the send command from number and text, both converted to the units' code page first.
 */
#include "sms_message.h"

#include "module_commands.h"
#include "platform/ansitext/ansi_text.h"

namespace reefdesk::sms {

std::optional<commands::CommandRequest> SmsRequest(const QString& number, const QString& text) {
  std::optional<commands::CommandRequest> request =
      commands::sendSms(TextToAnsi(number), TextToAnsi(text));
  if (request) request->ReplyCapacity = kSmsReplyCapacity;
  return request;
}

}  // namespace reefdesk::sms
