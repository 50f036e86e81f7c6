// The disconnect after a data-list error: traffic stops at once, the devices
// are let go at the main loop's next idle moment.
#include <QCoreApplication>

#include "connect_plan.h"
#include "hydro_data_module.h"

namespace reefdesk {

namespace {

constexpr int kLinkLostText = 225;
constexpr int kErrorCodeText = 226;
constexpr int kReconnectText = 227;
// Requests still on their way give up at once.
constexpr int kStoppedAnswerTimeout = 1;  // ms

}  // namespace

void THydroDataModule::ScheduleDisconnect() {
  KryDataList->ErrorsEnabled = false;
  KryMsConnection->BusEnabled = false;
  KryMsConnection->SetAnswerTimeout(kStoppedAnswerTimeout);
  SetRefreshMode(0);
  FIdleDisconnect.Schedule();
  FUi.SetScreenCursor(TScreenCursor::HourGlass);
  FDisconnectPending = true;
}

void THydroDataModule::DoIdleDisconnect() {
  if (FMainWindow != nullptr) {
    FMainWindow->DisconnectSystem();
  } else {
    Disconnect();
    FUi.SetScreenCursor(TScreenCursor::Default);
  }
  FDisconnectPending = false;
  KryMsConnection->SetAnswerTimeout(connect::kAnswerTimeout);
  FIdleDisconnect.Cancel();
}

void THydroDataModule::KryDataListError(TComponent&, TMsComponentErrorCode error, int busError,
                                        TAbortMode&) {
  if (FReadingFile && (error == mceFileNotFound || error == mceFileContent)) {
    // The file failed, not the link: its reading stops there, and the
    // command that reads it tells the user.
    FFileDamaged = true;
    return;
  }
  ScheduleDisconnect();
  // A lost link the poll reports itself is told once, by the poll.
  if (FPollReportsLinkLoss) return;
  const QString text = Translator->GetString(kLinkLostText) + QStringLiteral("\n") +
                       Translator->GetString(kErrorCodeText) + QStringLiteral(" ") +
                       QString::number(static_cast<int>(error)) + QStringLiteral(".") +
                       QString::number(busError) + QStringLiteral("\n") +
                       Translator->GetString(kReconnectText);
  FUi.ShowMessage(text, QCoreApplication::applicationName(), TMessageIcon::Error);
}

}  // namespace reefdesk
