// The poll's reads of single units into the status cache, and the module
// checks. Each read bounds the indexes the controller's tables give by the
// cache entry and by what the unit sent.
#include <algorithm>

#include "data_dictionary.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "raw_reads.h"
#include "sensor_alarm.h"
#include "sensor_kinds.h"

namespace reefdesk {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

// The field names are resolved at compile time, so the polls index the items by number without
// searching names in each cycle.
constexpr int kAlarmType = fieldIndex(ItemId::AllarmeSensore, "TipoAllarme");
constexpr int kAlarmMin = fieldIndex(ItemId::AllarmeSensore, "MinAllarme");
constexpr int kAlarmMax = fieldIndex(ItemId::AllarmeSensore, "MaxAllarme_Livelli");
constexpr int kStateFlags = fieldIndex(ItemId::StatoCanaleDimmerLuce, "FlagStato");
constexpr int kStateLevel = fieldIndex(ItemId::StatoCanaleDimmerLuce, "IntensitaAttuale");
// The moon and dimmer pump polls reuse the two indexes taken from the light channel item. If one
// of these items changes its field order, the build stops here instead of the polls reading the
// wrong field.
static_assert(kStateFlags == fieldIndex(ItemId::StatoLunaDimmerLuce, "FlagStato") &&
              kStateFlags == fieldIndex(ItemId::StatoDimmerPompe, "FlagStato") &&
              kStateLevel == fieldIndex(ItemId::StatoLunaDimmerLuce, "IntensitaAttuale") &&
              kStateLevel == fieldIndex(ItemId::StatoDimmerPompe, "IntensitaAttuale"));
constexpr int kOnOffChannels = fieldIndex(ItemId::NumeroUsciteDimmerLuce, "FlagONOFF");
constexpr int kSmsFlags = fieldIndex(ItemId::StatoSMS, "FlagStatoSMS");
constexpr int kSmsBusyBit = 0x01;
constexpr int kSavePhaseSmsModule = 6;
constexpr std::uint8_t kSmsStatusPolling = 16;

// Works on the unit the device has selected at the moment of the call, so select first. Without an
// instance for that unit nothing is written.
void SetSession(TMsDevice& device, std::uint8_t open) {
  if (krymsbus::TDeviceProperties* unit = device.GetDeviceInstance(device.GetSelectedDevice())) {
    unit->SessionOpen = open;
  }
}

// Selects the unit at address, opens its session and reads the item from it.
bool ReadFromUnit(TMsDevice& device, int address, TMsBaseData& item) {
  // The select comes first because both the session flag and the load refer to the selected unit.
  // A refused address returns false with no session opened and nothing loaded.
  if (!device.SelectIfValidAddress(address)) return false;
  SetSession(device, 1);
  return item.LoadCurrentDeviceData();
}

// The entry of a cache list for index; none outside it.
template <typename List>
auto* Entry(List& list, int index) {
  // The sign is tested before the cast, as -1 would turn into a huge std::size_t. In a list of 4,
  // index 3 gives the last entry and index 4 gives null. The pointer refers into the list and
  // holds only until the list is resized.
  return index >= 0 && index < static_cast<int>(list.size())
             ? &list[static_cast<std::size_t>(index)]
             : nullptr;
}

// The elements a read item holds for at most count entries.
int ReadCount(TMsBaseData& item, std::size_t count) {
  // Takes the smaller of what the unit sent and what the cache can hold: 4 elements sent for 8
  // cache entries give 4, and 10 sent for 8 give 8.
  return std::min(item.GetDetectedDimensionX(), static_cast<int>(count));
}

// The span only refers to the vector, which must outlive the call it is passed to.
std::span<const std::int32_t> Span(const std::vector<int>& values) { return values; }

}  // namespace

// ---- Sensors ----------------------------------------------------------------

void THydroDataModule::PollSensors(const std::vector<int>& sensors) {
  for (const int sensor : sensors) {
    SelectSensor(sensor);
    PollSensorValue();
    // Looked up by FSensorIndex, the index PollSensorValue works with, so the window shows the
    // entry that was just polled.
    const TSensorStatus* status = Entry(FStatusCache.SensorStatus, FSensorIndex);
    if (FMainWindow && status) {
      FMainWindow->ShowSensorValue(status->Value, status->Alarm,
                                   HasLockedSensorProgram(FSensorIndex));
    }
  }
}

// Works on the selected sensor: resets its cache entry, reads the value from the unit, then
// derives the alarm from the value and the sensor's AllarmeSensore element.
void THydroDataModule::PollSensorValue() {
  TSensorStatus* status = Entry(FStatusCache.SensorStatus, FSensorIndex);
  if (!status) return;
  // Both objects live until the method returns, so they span the value read as well as the alarm
  // limits compared with it.
  const cache::TRawReads rawValue(*ValoreSensore);
  const cache::TRawReads rawAlarm(*AllarmeSensore);
  // Reset before the read, so that a unit that fails to answer leaves no value and no alarm
  // instead of those of the previous poll.
  status->Value = kSensorValueNone;
  status->Alarm = 0;
  // One unit delivers the values of several probes, and FSensorProbe picks the element. A probe
  // that is negative or beyond what the unit sent leaves the value at none.
  if (ReadFromUnit(*Sensore, FSensorAddress, *ValoreSensore) && FSensorProbe >= 0 &&
      FSensorProbe < ValoreSensore->GetDetectedDimensionX()) {
    status->Value = static_cast<int>(ValoreSensore->GetVectorElement(FSensorProbe));
  }
  // A value below the valid range, or a sensor without a loaded alarm element, is not compared
  // with limits; its alarm stays 0.
  if (status->Value < kLowestValidSensorValue || !IsLoadedElement(*AllarmeSensore, FSensorIndex)) {
    return;
  }
  const int type = static_cast<int>(AllarmeSensore->GetVectorField(FSensorIndex, kAlarmType));
  // For digital kinds the alarm type is a set of bit pairs tested by the reading, and the limits
  // play no part. For the others type 0 switches the alarm off, and the limits themselves are
  // still in range: with 240 and 280, a value of 280 raises no alarm but 281 does.
  if (sensors::IsDigitalSensorKind(FSensorKind)) {
    status->Alarm = poll::IsDigitalReadingInAlarm(type, status->Value);
  } else if (type != 0) {
    status->Alarm = status->Value < AllarmeSensore->GetVectorField(FSensorIndex, kAlarmMin) ||
                    status->Value > AllarmeSensore->GetVectorField(FSensorIndex, kAlarmMax);
  }
}

// ---- Dosing pumps and dimmers -----------------------------------------------

void THydroDataModule::PollPumpUnitAt(int unit) {
  SelectPumpUnit(unit);
  PollPumpUnit();
  const TPumpUnitStatus* status = Entry(FStatusCache.PumpUnitStatus, FPumpUnitIndex);
  // Also reached after a failed read, when the window is given states of -1.
  if (FMainWindow && status) {
    FMainWindow->ShowPumpStates(status->States, static_cast<int>(status->States.size()));
  }
}

void THydroDataModule::PollPumpUnit() {
  TPumpUnitStatus* status = Entry(FStatusCache.PumpUnitStatus, FPumpUnitIndex);
  // A unit with no cached pumps returns before its address is selected, so it costs no bus read.
  if (!status || status->States.empty()) return;
  // -1 marks a pump without a fresh state. With 6 cached pumps and a unit that sends 4, pumps 4
  // and 5 keep it; after a failed read, all 6 do.
  std::ranges::fill(status->States, -1);
  if (!ReadFromUnit(*Pompa, FPumpUnitAddress, *StatoPompa)) return;
  const int count = ReadCount(*StatoPompa, status->States.size());
  for (int pump = 0; pump < count; ++pump) {
    status->States[static_cast<std::size_t>(pump)] =
        static_cast<int>(StatoPompa->GetVectorElement(pump));
  }
}

void THydroDataModule::PollDimmerLightUnitAt(int unit) {
  SelectDimmerLightUnit(unit);
  PollDimmerLightUnit();
  const TDimmerLightStatus* status = Entry(FStatusCache.DimmerLightStatus, FDimmerLightIndex);
  if (FMainWindow && status) {
    // The cache holds these flags as bytes while the grid takes spans of int, so they are widened
    // into a local vector that lives through the call.
    const std::vector<int> onOff(status->ChannelOnOff.begin(), status->ChannelOnOff.end());
    FMainWindow->UpdateLightStateGrid(
        static_cast<int>(status->ChannelFlags.size()), Span(status->ChannelFlags),
        Span(status->ChannelProgramLevels), Span(status->ChannelLevels), Span(onOff),
        static_cast<int>(status->MoonFlags.size()), Span(status->MoonFlags),
        Span(status->MoonProgramLevels), Span(status->MoonLevels));
  }
  // Runs after the poll so that it finds the cache refreshed, and does not depend on there being a
  // main window.
  SyncManualLightChannels();
}

void THydroDataModule::PollDimmerLightUnit() {
  TDimmerLightStatus* status = Entry(FStatusCache.DimmerLightStatus, FDimmerLightIndex);
  if (!status) return;
  // Only the flags are reset. The levels keep their last values after a failed read, so a flag of
  // -1 is what tells that a level is not fresh.
  std::ranges::fill(status->ChannelFlags, -1);
  std::ranges::fill(status->MoonFlags, -1);
  if (!ReadFromUnit(*DimmerLuce, FDimmerLightAddress, *StatoCanaleDimmerLuce)) return;
  // One bit per channel. Without a loaded item the mask is 0 and the channels read below are
  // marked as not on/off.
  const int onOff = IsDefinedAndLoaded(*NumeroUsciteDimmerLuce)
                        ? static_cast<int>(NumeroUsciteDimmerLuce->GetField(kOnOffChannels))
                        : 0;
  // The count is bounded by ChannelFlags alone, so ChannelLevels and ChannelOnOff must be at least
  // as long as it.
  const int channels = ReadCount(*StatoCanaleDimmerLuce, status->ChannelFlags.size());
  for (int channel = 0; channel < channels; ++channel) {
    const auto c = static_cast<std::size_t>(channel);
    status->ChannelFlags[c] =
        static_cast<int>(StatoCanaleDimmerLuce->GetVectorField(channel, kStateFlags));
    status->ChannelLevels[c] =
        static_cast<int>(StatoCanaleDimmerLuce->GetVectorField(channel, kStateLevel));
    // With a mask of 5 (binary 101), channels 0 and 2 get 1 and channel 1 gets 0.
    status->ChannelOnOff[c] = static_cast<std::uint8_t>((onOff >> channel) & 1);
  }
  // The light unit selected for the channel read is still selected, so the moons need no select or
  // session of their own.
  StatoLunaDimmerLuce->LoadCurrentDeviceData();
  const int moons = ReadCount(*StatoLunaDimmerLuce, status->MoonFlags.size());
  for (int moon = 0; moon < moons; ++moon) {
    const auto m = static_cast<std::size_t>(moon);
    status->MoonFlags[m] = static_cast<int>(StatoLunaDimmerLuce->GetVectorField(moon, kStateFlags));
    status->MoonLevels[m] =
        static_cast<int>(StatoLunaDimmerLuce->GetVectorField(moon, kStateLevel));
  }
}

void THydroDataModule::PollDimmerPumpUnitAt(int unit) {
  SelectDimmerPumpUnit(unit);
  PollDimmerPumpUnit();
  const TDimmerPumpStatus* status = Entry(FStatusCache.DimmerPumpStatus, FDimmerPumpUnitIndex);
  if (FMainWindow && status) {
    FMainWindow->UpdatePumpStateGrid(status->States, status->ProgramLevels, status->Levels,
                                     static_cast<int>(status->States.size()));
  }
  // As with the light units, this follows the poll and runs with or without a window.
  SyncManualDimmerPumps();
}

void THydroDataModule::PollDimmerPumpUnit() {
  TDimmerPumpStatus* status = Entry(FStatusCache.DimmerPumpStatus, FDimmerPumpUnitIndex);
  if (!status || status->States.empty()) return;
  // Marks the states as unread before the bus is tried. Levels are left alone, so they are fresh
  // only where the state is not -1.
  std::ranges::fill(status->States, -1);
  if (!ReadFromUnit(*DimmerPompe, FDimmerPumpUnitAddress, *StatoDimmerPompe)) return;
  const int count = ReadCount(*StatoDimmerPompe, status->States.size());
  for (int pump = 0; pump < count; ++pump) {
    const auto p = static_cast<std::size_t>(pump);
    status->States[p] = static_cast<int>(StatoDimmerPompe->GetVectorField(pump, kStateFlags));
    status->Levels[p] = static_cast<int>(StatoDimmerPompe->GetVectorField(pump, kStateLevel));
  }
}

// Zeroes the programme levels of the cached dimmer units, not just the selected one. The flags and
// levels read from the units are kept.
void THydroDataModule::ClearComplexLevels() {
  for (TDimmerLightStatus& light : FStatusCache.DimmerLightStatus) {
    std::ranges::fill(light.ChannelProgramLevels, 0);
    std::ranges::fill(light.MoonProgramLevels, 0);
  }
  for (TDimmerPumpStatus& pumps : FStatusCache.DimmerPumpStatus) {
    std::ranges::fill(pumps.ProgramLevels, 0);
  }
}

// ---- Power units --------------------------------------------------------------

void THydroDataModule::PollPowerUnit(int unit) {
  SelectPowerUnit(unit);
  // The entry is found by its UnitIndex, not by position, so the cache list may leave out units or
  // hold them in another order. A unit without an entry is not read.
  const auto entry = std::ranges::find(FStatusCache.PowerUnitStatus, FPowerUnitIndex,
                                       &TPowerUnitStatus::UnitIndex);
  if (entry == FStatusCache.PowerUnitStatus.end()) return;
  std::vector<int>& polled = entry->PolledStates;
  // The output count comes from the unit's table entry and is clamped to the cache: with 8 cached
  // states a field of 10 gives 8, and a negative one gives 0.
  const int outputs = std::clamp(static_cast<int>(GetPowerUnitField(FPowerUnitIndex, true)), 0,
                                 static_cast<int>(polled.size()));
  for (int output = 0; output < static_cast<int>(polled.size()); ++output) {
    // With 8 cached states and 6 outputs, outputs 0 to 5 start at 1 and 6 and 7 get -1. The read
    // below then replaces the leading values with what the unit sends.
    polled[static_cast<std::size_t>(output)] = output < outputs ? 1 : -1;
  }
  // No address is selected in this method, so the read goes to the unit that Ciabatta has selected
  // at this point.
  SetSession(*Ciabatta, 1);
  if (StatoUsciteC->LoadCurrentDeviceData()) {
    const int count = ReadCount(*StatoUsciteC, static_cast<std::size_t>(outputs));
    for (int output = 0; output < count; ++output) {
      polled[static_cast<std::size_t>(output)] =
          static_cast<int>(StatoUsciteC->GetVectorElement(output));
    }
  } else {
    // A failed read closes the session again, and the outputs keep the starting values set above.
    SetSession(*Ciabatta, 0);
  }
  if (FMainWindow) FMainWindow->ShowPowerUnitOutputs(polled, static_cast<int>(polled.size()));
}

// ---- Modules ----------------------------------------------------------------

void THydroDataModule::CheckEthernetModule() {
  FEthernetModuleOffline = false;
  const TDefinitionTable table = EthernetModuleTable();
  // A module that is not defined, or whose address is not valid, counts as not offline, since
  // there is nothing to reach.
  if (!table.Item().GetDefined() || !IsValidUnitAddress(*IdentificativiSlave, table.Address(0))) {
    return;
  }
  // The order matters: the count is tested before the select, and the select comes before the
  // load, which reads from the selected module. The first step that fails settles the result.
  FEthernetModuleOffline = ModuloEthernet->GetDeviceCount() == 0 ||
                           !ModuloEthernet->SelectIfValidAddress(table.Address(0)) ||
                           !Flags->LoadCurrentDeviceData();
}

void THydroDataModule::CheckSmsModule(bool due) {
  // Tested before due, so on a system without the module the ready flag is set at once and does
  // not wait for the countdown.
  if (!HasSmsModule()) {
    FSmsModuleReady = true;
    return;
  }
  // Between due checks the offline and ready flags keep the result of the last one.
  if (!due) return;
  FSmsModuleOffline = false;
  const TDefinitionTable table = SmsModuleTable();
  if (!table.Item().GetDefined() || !IsValidUnitAddress(*IdentificativiSlave, table.Address(0))) {
    return;
  }
  if (ModuloSMS->GetDeviceCount() == 0 || !ModuloSMS->SelectIfValidAddress(table.Address(0))) {
    FSmsModuleOffline = true;
    return;
  }
  SetSmsModuleParameter(1, kSmsStatusPolling);
  FSmsModuleOffline = !StatoSMS->LoadCurrentDeviceData();
  // Serves a save that is waiting for the module. Once FSmsModuleReady is true the branch is
  // skipped, so the phase is no longer shown.
  if (FMainWindow && FMainWindow->SaveWaitsForSmsModule() && !FSmsModuleReady) {
    FMainWindow->ShowSavePhase(kSavePhaseSmsModule);
    FUi.ProcessMessages();
    // The offline test stands first so that the busy bit is not taken from a failed read. The
    // module becomes ready only when it has answered and bit 0 is clear; otherwise the next due
    // check tries again.
    if (!FSmsModuleOffline &&
        (static_cast<int>(StatoSMS->GetElementOfArrayInStruct(0, kSmsFlags, 0, -1)) &
         kSmsBusyBit) == 0) {
      FSmsModuleReady = true;
    }
  }
  // Reached only in a due check that has selected the module at its address.
  if (FMainWindow) FMainWindow->SendQueuedSms();
}

}  // namespace reefdesk
