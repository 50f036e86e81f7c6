// The data module's controller clock: the pair of date-times it follows from
// the PC clock, and the broadcast that gives it to every unit.
#include "clock_message.h"
#include "clock_pair.h"
#include "hydro_data_module.h"
#include "transition_date.h"

namespace reefdesk {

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

TDateTime THydroDataModule::DeviceTimeToDateTime(int seconds, int day) {
  return reefdesk::DeviceTimeToDateTime(seconds, day, *TransformationData);
}

TDateTime THydroDataModule::GetTimeZoneTransitionDate(std::uint16_t year, std::uint16_t month,
                                                      std::uint16_t occurrence,
                                                      std::uint16_t weekday) {
  return reefdesk::GetTimeZoneTransitionDate(year, month, occurrence, weekday);
}

}  // namespace reefdesk
