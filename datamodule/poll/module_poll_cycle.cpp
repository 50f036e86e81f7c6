// The data module's poll: TimerRefresh's handler and the steps of a full
// cycle, reading what the schedule names and feeding the main window.
#include <QCoreApplication>

#include "answer_timeout.h"
#include "data_dictionary.h"
#include "definition_table.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "memory_transfer.h"
#include "sensor_kinds.h"

namespace reefdesk {

namespace {

using namespace definition_fields;

using dictionary::fieldIndex;
using dictionary::ItemId;

constexpr int kLinkLostText = 225;
constexpr int kReconnectText = 227;

std::vector<bool> UnitsOnBus(const TDefinitionTable& table, TMsBaseData& slaveIds) {
  std::vector<bool> units;
  for (int entry = 0; entry < table.Entries(); ++entry) {
    units.push_back(IsValidUnitAddress(slaveIds, table.Address(entry)));
  }
  return units;
}

}  // namespace

void THydroDataModule::TimerRefreshTimer() {
  // A message box or the events processed inside a cycle may let the timer
  // fire again; that tick is dropped, not nested.
  const memories::TMemoryTransfer run(FPollRunning);
  if (!run.Granted() || !IsConnected() || FRefreshMode == 0) return;
  const connect::TIdleAction::TBusy busy(FIdleDisconnect);
  if (FRefreshMode == 1) {
    TempoScroll->LoadAllData();
    return;
  }
  FPollTick = TickCount();
  const poll::TAnswerTimeout timeout(*KryMsConnection, poll::kPollAnswerTimeoutMs);
  PollCycle();
}

poll::TPollState THydroDataModule::PollState() const {
  return {FLastSecondTick,     FLastResyncTick,      FResyncPeriod,           FSensorPollIndex,
          FPowerUnitPollIndex, FPumpUnitPollIndex,   FDimmerLightPollIndex,   FDimmerPumpPollIndex,
          FSensorPassDone,     FDimmerLightPassDone, FEthernetCheckCountdown, FSmsCheckCountdown};
}

void THydroDataModule::SetPollState(const poll::TPollState& state) {
  FLastSecondTick = state.LastSecondTick;
  FSensorPollIndex = state.SensorIndex;
  FPowerUnitPollIndex = state.PowerUnitIndex;
  FPumpUnitPollIndex = state.PumpUnitIndex;
  FDimmerLightPollIndex = state.DimmerLightIndex;
  FDimmerPumpPollIndex = state.DimmerPumpIndex;
  FSensorPassDone = state.SensorPassDone;
  FDimmerLightPassDone = state.DimmerLightPassDone;
  FEthernetCheckCountdown = state.EthernetCountdown;
  FSmsCheckCountdown = state.SmsCountdown;
}

poll::TPollSystem THydroDataModule::PollSystem() {
  poll::TPollSystem system;
  if (Sensore->GetDeviceCount() > 0 && IsDefinedAndLoaded(*DefinizioneSensori)) {
    const TDefinitionTable sensors = SensorTable();
    for (int entry = 0; entry < sensors.Entries(); ++entry) {
      system.Sensors.push_back({sensors::IsDigitalSensorKind(sensors.Field(entry, kSensorKind)),
                                IsValidUnitAddress(*IdentificativiSlave, sensors.Address(entry))});
    }
  }
  if (Ciabatta->GetDeviceCount() > 0 && DefinizioneCiabatte->GetDefined()) {
    const TDefinitionTable units = PowerUnitTable();
    for (int entry = 0; entry < units.Entries(); ++entry) {
      system.PowerUnits.push_back(IsValidUnitAddress(*IdentificativiSlave, units.Address(entry)) &&
                                  Ciabatta->SelectIfValidAddress(units.Address(entry)));
    }
  }
  const auto unitsOf = [this](TMsDevice& device, const TDefinitionTable& table) {
    return device.GetDeviceCount() > 0 && table.Item().GetDefined()
               ? UnitsOnBus(table, *IdentificativiSlave)
               : std::vector<bool>{};
  };
  system.PumpUnits = unitsOf(*Pompa, PumpUnitTable());
  system.DimmerLightUnits = unitsOf(*DimmerLuce, DimmerLightTable());
  system.DimmerPumpUnits = unitsOf(*DimmerPompe, DimmerPumpTable());
  return system;
}

void THydroDataModule::PollCycle() {
  if (poll::IsResyncDue(PollState(), FPollTick)) {
    if (!ResyncControllerClock()) {
      // The link counts as lost, and the box below says so. The disconnect
      // still hands the counters back, in case only the clock's unit is
      // silent; a write that fails there is part of the same loss.
      if (FMainWindow) {
        const memories::TMemoryTransfer reporting(FPollReportsLinkLoss);
        FMainWindow->DisconnectSystem();
      }
      FUi.ShowMessage(Translator->GetString(kLinkLostText) + QStringLiteral("(AT)\n") +
                          Translator->GetString(kReconnectText),
                      QCoreApplication::applicationName(), TMessageIcon::Error);
      return;
    }
    SendDateTimeBroadcast(false);
  }
  SaveSelection();
  KryDataList->ErrorsEnabled = false;
  FStatusChanged = false;
  poll::TPollState state = PollState();
  const poll::TPollSystem system = PollSystem();
  const poll::TPollPlan plan = poll::PlanPollCycle(state, system, FPollTick);
  SetPollState(state);

  PollSensors(plan.Sensors);
  if (plan.PumpUnit) PollPumpUnitAt(*plan.PumpUnit);
  if (plan.DimmerLightUnit) PollDimmerLightUnitAt(*plan.DimmerLightUnit);
  if (plan.DimmerPumpUnit) PollDimmerPumpUnitAt(*plan.DimmerPumpUnit);
  // The levels complex programmes ask are computed anew once each round of
  // the dimmers has passed them on, so that a level a programme no longer
  // asks is released; also in a system without dimmable pumps, whose lights
  // would otherwise keep a finished programme's level.
  if (plan.OneSecond) ClearComplexLevels();
  if (FSensorPassDone) {
    EvaluateSensorPrograms();
    EvaluateComplexPrograms();
    ComputeBlackoutStates();
  }
  MergeOutputStates();
  if (plan.PowerUnit) PollPowerUnit(*plan.PowerUnit);
  if (plan.EthernetCheck) CheckEthernetModule();
  CheckSmsModule(plan.SmsCheck);
  // A box shown by the SMS queue may have let the user disconnect.
  if (!IsConnected()) return;
  if (FMainWindow) FMainWindow->RefreshStatus(GetAlarmFlags(), FStatusChanged);
  KryDataList->ErrorsEnabled = true;
  RestoreSelection();
}

}  // namespace reefdesk
