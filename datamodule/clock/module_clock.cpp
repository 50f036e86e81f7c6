// The data module's controller clock: the pair of date-times it follows from
// the PC clock, its resync from the unit that keeps the system's clock, the
// broadcast that gives it to every unit, and the Ethernet module's table of
// UTC offsets from the PC's time zone.
#include "clock_message.h"
#include "clock_pair.h"
#include "clock_resync.h"
#include "definition_table.h"
#include "hydro_data_module.h"
#include "output_state.h"
#include "time_zone_table.h"
#include "transition_date.h"

namespace reefdesk {

namespace {

// Fields of a UtcTimeOffsetTable entry.
constexpr int kOffsetField = 0;
constexpr int kStartingTimeField = 1;

}  // namespace

void THydroDataModule::SetClockPair(const TClockPair& pair) {
  FControllerClockBase = pair.ControllerClockBase;
  FPcClockBase = pair.PcClockBase;
}

TDateTime THydroDataModule::GetControllerDate() {
  return WholeDays(ControllerClockAt(ClockPair(), FPcClock->Now()));
}

TDateTime THydroDataModule::GetControllerTime() {
  return TimeOfDay(ControllerClockAt(ClockPair(), FPcClock->Now()));
}

bool THydroDataModule::ResyncControllerClock() {
  if (!IsConnected()) return false;
  SetClockPair(FoldedClock(ClockPair(), FPcClock->Now()));
  FLastResyncTick = FPollTick;
  if (!SelectTimerUnit()) return false;
  const auto reply = KryMsConnection->SendCommand(nullptr, commands::clockRead());
  if (!reply) return false;
  // A reply shorter than its flags say, or with seconds beyond a day, is no
  // clock: it fails as a failed read does, and the fold stays.
  const auto reading = commands::parseClock(*reply);
  if (!reading) return false;
  if (reading->ClockLost) {
    RepairLostClock();
    return true;
  }
  const auto base = ApplyClockReading(*reading, FControllerClockBase, *TransformationData);
  if (!base) return false;
  FControllerClockBase = *base;
  return true;
}

bool THydroDataModule::SelectTimerUnit() {
  // A controller that does not name a timer unit keeps the clock itself.
  if (IsDefinedAndLoaded(*DispositivoTimer)) {
    const TTimerUnit timer =
        ChooseTimerUnit(DispositivoTimer->GetValue(), IdentificativiSlave->GetDetectedDimensionX());
    if (!timer.PowerUnit) return Master->SelectIfValidAddress(timer.Address);
    if (Ciabatta->SelectIfValidAddress(timer.Address)) return true;
  }
  if (Master->GetDeviceCount() == 0) return false;
  Master->SetSelectedDevice(0);
  return true;
}

void THydroDataModule::RepairLostClock() {
  FSleeper->Sleep(kLostClockSettleTime);
  if (ContatoriBlackOut->GetDefined() && ProgrammiBlackOut->GetDefined()) {
    ContatoriBlackOut->LoadAllData();
    FBlackoutCounterTick = FPollTick;
    if (GetBlackoutCounterSeconds() < kRecentBlackoutSeconds) {
      for (int unit = 0; unit < Ciabatta->GetDeviceCount(); ++unit) {
        Ciabatta->SetSelectedDevice(unit);
        if (!Ciabatta->SelectIfValidAddress(Ciabatta->GetSelectedAddress())) continue;
        const auto outputs = static_cast<int>(NUscite->GetValue());
        for (int output = 0; output < outputs; ++output) {
          StatoUscite->SetVectorElement(output, encodings::kStateManual);
        }
      }
    }
  }
  SendDateTimeBroadcast(true);
}

void THydroDataModule::SetControllerDate(TDateTime date) {
  SetClockPair(WithControllerDate(ClockPair(), date, FPcClock->Now()));
  SendDateTimeBroadcast(true);
  WriteTimeZoneTable();
}

void THydroDataModule::SetControllerTime(TDateTime time) {
  SetClockPair(WithControllerTime(ClockPair(), time, FPcClock->Now()));
  SendDateTimeBroadcast(true);
}

void THydroDataModule::SendDateTimeBroadcast(bool forced) {
  if (!IsConnected()) return;
  // The clock as it is now, so that the units do not lose the time since
  // the pair was last taken.
  SetClockPair(FoldedClock(ClockPair(), FPcClock->Now()));
  const auto setting = ClockSettingOf(FControllerClockBase, forced, *TransformationData);
  if (!setting) return;
  KryMsConnection->SetBroadCastMode(true);
  KryMsConnection->SendCommand(nullptr, commands::clockWrite(*setting));
  KryMsConnection->SetBroadCastMode(false);
}

void THydroDataModule::WriteTimeZoneTable() {
  if (!HasEthernetModule() || !UtcTimeOffsetTable->GetDefined()) return;
  const std::optional<TDateAndTime> today = FromDateTimeSerial(GetControllerDate());
  if (!today) return;
  const std::vector<TTimeZoneEntry> entries = BuildTimeZoneTable(
      FPcClock->TimeZone(), today->Date, UtcTimeOffsetTable->GetDetectedDimensionX());
  if (entries.empty()) return;
  // The module's table starts with the same change: it is current.
  if (UtcTimeOffsetTable->GetVectorField(0, kStartingTimeField) == entries[0].StartingTime) return;
  UtcTimeOffsetTable->SetDelayedWrite(true);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int entry = static_cast<int>(i);
    UtcTimeOffsetTable->SetVectorField(entry, kOffsetField, entries[i].Offset);
    UtcTimeOffsetTable->SetVectorField(entry, kStartingTimeField, entries[i].StartingTime);
  }
  UtcTimeOffsetTable->SetDelayedWrite(false);
}

TDateTime THydroDataModule::DeviceTimeToDateTime(int seconds, int day) {
  return reefdesk::DeviceTimeToDateTime(seconds, day, *TransformationData);
}

TDateTime THydroDataModule::GetTimeZoneTransitionDate(std::uint16_t year, std::uint16_t month,
                                                      std::uint16_t occurrence,
                                                      std::uint16_t weekday) {
  return reefdesk::GetTimeZoneTransitionDate(year, month, occurrence, weekday);
}

}  // namespace reefdesk
