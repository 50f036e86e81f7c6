// The values the data module's form gives its components.
#include "hydro_data_module.h"

namespace reefdesk {

namespace {

// The proxy host offered until the user sets one.
const QString kProxyPlaceholder = QStringLiteral("proxy.invalid");

}  // namespace

void THydroDataModule::SetComponentValues() {
  TKryMsConnection& connection = *KryMsConnection;
  connection.AutoLoadLibrary = true;
  connection.SetDllName(TKryMsConnection::kMultiSlaveLibrary);
  connection.SetBaudRate(9600);
  connection.SetBootBaudRate(9600);
  connection.SetPort(1);
  connection.SetAnswerTimeout(500);
  connection.SetAnswerEnumerationTimeout(35);
  connection.SetConnectionTimeout(40000);
  connection.SetMaxAddress(238);
  connection.SetEcho(true);
  connection.SetBootTime(500);
  connection.SetMaxPort(20);
  connection.AutoInsertEchoOnBoot = true;
  connection.SetMessageHandler([this](const std::string& text, const std::string& caption) {
    FUi.ShowMessage(QString::fromStdString(text), QString::fromStdString(caption),
                    TMessageIcon::Error);
  });

  Translator->SetDllName(QString::fromLatin1(kLanguageLibrary));
  // Without its language library the program shows no texts at all: say why.
  QObject::connect(Translator.get(), &TTranslator::languageLibraryUnavailable, Translator.get(),
                   [this](const QString& reason) {
                     FUi.ShowMessage(reason, QStringLiteral("Reefdesk"), TMessageIcon::Warning);
                   });

  KryRegistryData->SetKeyName(QString::fromLatin1(kRegistryKeyName));
  // The Ethernet page's default web password and its time servers (the one
  // looked up by itself and the one offered for a look-up) are the owner's to
  // give; none is built in.
  KryRegistryData->SetStringDataList(
      {QStringLiteral("ProxyName=") + kProxyPlaceholder, QStringLiteral("BackGround="),
       QStringLiteral("DefaultWebPassword="), QStringLiteral("TimeServerName="),
       QStringLiteral("OfferedTimeServerName=")});
  KryRegistryData->SetIntegerDataList({QStringLiteral("Port=0"), QStringLiteral("Language=0"),
                                       QStringLiteral("UseProxy=0"), QStringLiteral("Passive=0"),
                                       QStringLiteral("ProxyPort=80"),
                                       QStringLiteral("AutoDetectPort=1")});

  TimerRefresh->stop();
  TimerRefresh->setInterval(400);
  QObject::connect(TimerRefresh.get(), &QTimer::timeout, [this] { TimerRefreshTimer(); });
}

}  // namespace reefdesk
