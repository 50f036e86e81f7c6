// The small services of the e-mail pages: Base64, the address check, and the
// PC's network as those pages need it.
#include "base64_text.h"
#include "email_address.h"
#include "hydro_data_module.h"

namespace reefdesk {

QByteArray THydroDataModule::EncodeBase64Text(const QByteArray& bytes) {
  return memories::EncodeBase64(bytes);
}

bool THydroDataModule::IsValidEmailAddress(QStringView address) {
  return memories::IsValidEmailAddress(address);
}

bool THydroDataModule::HasOnlyEmailCharacters(QStringView text) {
  return memories::HasOnlyEmailCharacters(text);
}

memories::TNetworkProbe& THydroDataModule::NetworkProbe() {
  if (!FNetworkProbe) FNetworkProbe = std::make_unique<memories::TSystemNetworkProbe>();
  return *FNetworkProbe;
}

void THydroDataModule::SetNetworkProbe(std::unique_ptr<memories::TNetworkProbe> probe) {
  FNetworkProbe = std::move(probe);
}

bool THydroDataModule::GetDnsServerAddress(QString& address) {
  const std::optional<QString> server = NetworkProbe().DnsServerAddress();
  if (!server) return false;
  address = *server;
  return true;
}

bool THydroDataModule::IsInternetConnected() { return NetworkProbe().IsOnline(); }

}  // namespace reefdesk
