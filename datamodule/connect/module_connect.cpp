// Connect: joins the bus, checks the controller, takes over every unit kind
// and sets up the controller, in the order the units depend on each other.
#include <exception>

#include "connect_plan.h"
#include "hydro_data_module.h"
#include "port_refusal.h"
#include "tick_clock.h"

namespace reefdesk {

namespace {

// Texts of the connect.
constexpr int kConnectCaption = 47;
constexpr int kJoinFailedText = 45;
constexpr int kNoDeviceText = 46;
constexpr int kConnectExceptionText = 48;
constexpr int kSequenceRunningText = 977;
constexpr int kWaitCaption = 220;
constexpr int kWaitJoiningText = 221;
constexpr int kWaitReadingText = 222;
constexpr int kNoSuchPortText = 1091;
constexpr int kPortPermissionText = 1092;
constexpr int kJoinPortGroupText = 1093;
constexpr int kPortBusyText = 1094;
constexpr int kPortRefusedText = 1095;

// The line under the join failure that says why the port did not open.
QString PortOpenFailureLine(const TTranslator& translator,
                            const TKryMsConnection::TPortOpenFailure& failure) {
  // The path is turned into text only for the message; DeviceGroupName below gets the original
  // bytes.
  const QString path = QString::fromLocal8Bit(failure.Path);
  switch (connect::PortRefusalOf(failure.SystemError)) {
    case connect::TPortRefusal::NoDevice:
      return translator.GetComposedString(kNoSuchPortText, path);
    case connect::TPortRefusal::PermissionDenied: {
      QString line = translator.GetComposedString(kPortPermissionText, path);
      const QString group = connect::DeviceGroupName(failure.Path);
      // Without a group name, the permission line stands alone and names no group to join.
      if (!group.isEmpty()) line += u' ' + translator.GetComposedString(kJoinPortGroupText, group);
      return line;
    }
    case connect::TPortRefusal::Busy:
      return translator.GetComposedString(kPortBusyText, path);
    case connect::TPortRefusal::Other:
      break;
  }
  // Only the refusals without a text of their own get here, and these add the system's message.
  return translator.GetComposedString(kPortRefusedText, path) + u' ' +
         connect::SystemErrorMessage(failure.SystemError);
}

}  // namespace

// Runs the connect in the order its steps need: leave the old system, join the bus, check the
// controller, take over the units, set up the controller. The mode only selects the plan: wait
// window, join timeout, unit reading and controller setup. False means that no usable connection
// was made.
bool THydroDataModule::Connect(std::uint8_t mode) {
  const connect::TConnectPlan plan = connect::ConnectPlanOf(mode);
  // A bus error while connecting ends this connection only after it.
  const connect::TIdleAction::TBusy connecting(FIdleDisconnect);
  FUi.SetScreenCursor(TScreenCursor::HourGlass);
  Disconnect();
  if (plan.WaitWindow) {
    FConnectWaitWindow = FUi.ShowWaitWindow(Translator->GetString(kWaitCaption),
                                            Translator->GetString(kWaitJoiningText));
    FUi.ProcessMessages();
  }
  // The join has its own answer timeout. Both the failed and the successful join put the normal
  // one back, so later requests do not run with it.
  KryMsConnection->SetAnswerTimeout(plan.JoinAnswerTimeout);
  // ScheduleDisconnect turns the bus and the error reports off, so after a lost link they must be
  // on again before the join.
  KryMsConnection->BusEnabled = true;
  KryDataList->ErrorsEnabled = true;
  FSensorPassDone = false;
  FDimmerLightPassDone = false;
  if (!KryMsConnection->ConnectToBus()) {
    KryMsConnection->SetAnswerTimeout(connect::kAnswerTimeout);
    const auto& portRefused = KryMsConnection->PortOpenFailure();
    // A join can also fail without a refused port; the message then has no second line.
    return ConnectFailed(kJoinFailedText,
                         portRefused ? PortOpenFailureLine(*Translator, *portRefused) : QString());
  }
  KryMsConnection->SetAnswerTimeout(connect::kAnswerTimeout);
  FConnectTick = TickCount();
  if (KryMsConnection->GetDeviceCount() == 0) return ConnectFailed(kNoDeviceText);
  KryDataList->ErrorsEnabled = true;
  KryDataList->SetNeverSaved(true);
  // The names are read again only in SetUpController, which a plan may leave out; those of the
  // previous controller must not stay.
  FControllerLanguages->clear();
  if (FConnectWaitWindow) {
    FConnectWaitWindow->SetLabel(Translator->GetString(kWaitReadingText));
    FUi.ProcessMessages();
  }
  try {
    const bool controllerFound = Master->Connect();
    if (controllerFound) {
      // Asked before the version check, which still runs when a sequence is running, so the user
      // may get both messages.
      const bool sequenceRunning = IsSequenceRunning();
      if (!CheckProgramVersion() || sequenceRunning) {
        // After a data-list error the idle disconnect is already scheduled and lets the devices
        // go.
        if (!FDisconnectPending) Disconnect();
        // Text 0 closes the wait window without a message: CheckProgramVersion shows its own for a
        // version it refuses.
        return ConnectFailed(sequenceRunning ? kSequenceRunningText : 0);
      }
      SetDeviceEchoOff(*Master);
    }
    // Also done when no controller was found: the units are taken over without one.
    ConnectUnits(plan.ReadUnits);
    if (plan.SetUpController && !SetUpController()) {
      // An early controller: the caller starts the poll itself.
      FUi.SetScreenCursor(TScreenCursor::Default);
      FConnectWaitWindow.reset();
      return true;
    }
    WriteTimeZoneTable();
  } catch (const std::exception& error) {
    ConnectFailed(kConnectExceptionText, QString::fromLocal8Bit(error.what()));
    Disconnect();
    return false;
  }
  FUi.SetScreenCursor(TScreenCursor::Default);
  SetRefreshMode(2);
  FConnectWaitWindow.reset();
  // A data-list error in the steps above schedules a disconnect and need not throw, so the result
  // is asked of the connection itself.
  return IsConnected();
}

// Restores the cursor and closes the wait window before the message is shown. Returns false so
// that Connect can return the call directly; it does not disconnect, which is left to the caller.
bool THydroDataModule::ConnectFailed(int text, const QString& detail) {
  FUi.SetScreenCursor(TScreenCursor::Default);
  FConnectWaitWindow.reset();
  if (text != 0) {
    QString message = Translator->GetString(text);
    if (!detail.isEmpty()) message += QStringLiteral("\n") + detail;
    FUi.ShowMessage(message, Translator->GetString(kConnectCaption), TMessageIcon::Error);
  }
  return false;
}

// A sequence runs while the current number lies below the number of sequences the controller
// holds: with 8 of them, 0 to 7 mean running and 8 or more mean none. A number that cannot be read
// counts as not running.
bool THydroDataModule::IsSequenceRunning() {
  if (!DefinizioneSequenze->GetDefined()) return false;
  if (!CurrentSequence->LoadCurrentDeviceData() || !CurrentSequence->GetLoaded()) return false;
  return CurrentSequence->GetValue() < DefinizioneSequenze->GetDetectedDimensionX();
}

// Returns false only for an early controller, before anything is set up. With no controller in the
// list the version test is skipped and the setup goes on.
bool THydroDataModule::SetUpController() {
  if (Master->GetDeviceCount() > 0) {
    const krymsbus::TDeviceProperties* controller = Master->GetDeviceInstance(0);
    // Only major version 0 can be too early; from 1.0 on the minor version does not matter.
    if (controller->VersionMajor == 0 &&
        controller->VersionMinor < connect::kFirstSetUpControllerVersion)
      return false;
  }
  Master->InitData();
  FBlackoutCounterTick = TickCount();
  ReadControllerLanguageNames();
  ResyncControllerClock();
  BuildStatusCache();
  FResyncPeriod = ResyncPeriodForUnits();
  return true;
}

// Needs the units taken over first, as it asks which kinds are present. Sensor kind 2 is not among
// those asked for, so it does not select the period for timed units by itself.
std::uint64_t THydroDataModule::ResyncPeriodForUnits() {
  const bool timedUnits = HasPowerUnits() || HasSensorKind(0) || HasSensorKind(5) ||
                          HasSensorKind(1) || HasSensorKind(3) || HasSensorKind(4) ||
                          HasSensorKind(6) || HasPumpUnits();
  return timedUnits ? connect::kResyncPeriodWithTimedUnits : connect::kResyncPeriodOtherwise;
}

void THydroDataModule::SetDeviceEchoOff(TMsDevice&) {}

void THydroDataModule::SetDeviceEchoOn(TMsDevice&) {}

}  // namespace reefdesk
