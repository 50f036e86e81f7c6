// The data module's commands to the SMS module: a text message, and the
// module's own commands.
#include "hydro_data_module.h"
#include "sms_message.h"

namespace reefdesk {

std::optional<std::vector<std::uint8_t>> THydroDataModule::SendSmsModuleCommand(
    const commands::CommandRequest& request) {
  // Both a missing module and a failed selection give an empty result, and no command is sent.
  if (!HasSmsModule() || !SelectSmsModule()) return std::nullopt;
  return KryMsConnection->SendCommand(ModuloSMS, request);
}

int THydroDataModule::SendSms(const QString& text, const QString& number) {
  // Cleared before the first check, so that it is true afterwards only when this call's command
  // went out.
  FSmsSent = false;
  if (!HasSmsModule()) return sms::smsNoModule;
  if (FSmsModuleOffline) return sms::smsModuleOffline;
  const std::optional<commands::CommandRequest> request = sms::SmsRequest(number, text);
  if (!request) return sms::smsRefused;
  // The module is known by its address in table entry 0, so the loop looks for the device instance
  // with that address and selects it before sending. That instance stays selected afterwards.
  const int address = SmsModuleTable().Address(0);
  for (int instance = 0; instance < ModuloSMS->GetDeviceCount(); ++instance) {
    if (ModuloSMS->GetDeviceInstance(instance)->Address != address) continue;
    ModuloSMS->SetSelectedDevice(instance);
    if (!ModuloSMS->SendCommand(*request)) return sms::smsCommandFailed;
    FSmsSent = true;
    return sms::smsSent;
  }
  return sms::smsNoModule;
}

}  // namespace reefdesk
