// The data module's text message through the SMS module.
#include "hydro_data_module.h"
#include "sms_message.h"

namespace reefdesk {

int THydroDataModule::SendSms(const QString& text, const QString& number) {
  FSmsSent = false;
  if (!HasSmsModule()) return sms::smsNoModule;
  if (FSmsModuleOffline) return sms::smsModuleOffline;
  const std::optional<commands::CommandRequest> request = sms::SmsRequest(number, text);
  if (!request) return sms::smsRefused;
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
