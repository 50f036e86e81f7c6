// The data module's manual levels: the pumps of the selected dimmable-pump
// unit and the channels and moons of the selected dimmable-light unit, kept
// in the controller from firmware above 7.00 and passed on to the units
// together with the levels the complex programmes ask.
#include "data_dictionary.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "manual_levels.h"

namespace reefdesk {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

// Firmware from which the controller keeps the manual levels.
constexpr int kControllerKeepsLevelsAbove = 0x0700;
// Resolved while compiling, so one constant can serve StatusFlag for all three items; the
// assertion stops the build if the field's position ever differs between pumps, channels and
// moons.
constexpr int kStateFlags = fieldIndex(ItemId::StatoDimmerPompe, "FlagStato");
static_assert(kStateFlags == fieldIndex(ItemId::StatoCanaleDimmerLuce, "FlagStato") &&
              kStateFlags == fieldIndex(ItemId::StatoLunaDimmerLuce, "FlagStato"));

// The element of a matrix the controller keeps per unit entry; none outside it.
std::optional<int> ControllerLevel(TMsBaseData& levels, int entry, int element) {
  // The matrix has one line per unit and one column per pump or channel. Every bound is tested
  // before GetMatrixElement, so an unselected unit (a negative entry) or an item that is not
  // loaded gives none.
  if (LoadedElementCount(levels) <= element || element < 0 || entry < 0 ||
      levels.GetDataKind() != dkMatrix || entry >= levels.GetDetectedDimensionY()) {
    return std::nullopt;
  }
  return static_cast<int>(levels.GetMatrixElement(entry, element));
}

// None means that the vector holds no such element, which differs from a level of 0: the getters
// replace none by 0, while the Sync methods skip the element.
std::optional<int> UnitLevel(TMsBaseData& levels, int element) {
  if (!IsLoadedElement(levels, element)) return std::nullopt;
  return static_cast<int>(levels.GetVectorElement(element));
}

// Writes one element of a unit's vector as one transfer of the vector.
void WriteUnitLevel(TMsBaseData& levels, int element, int value) {
  if (!IsLoadedElement(levels, element)) return;
  // The delay must be on before the element is set and off afterwards; without the closing call
  // the vector would be left in delayed mode.
  levels.SetDelayedWrite(true);
  levels.SetVectorElement(element, value);
  levels.SetDelayedWrite(false);
}

// Polled vectors may be empty or shorter than the unit's list of pumps. The sign is tested before
// the cast, because a negative element would turn into a huge index.
int LevelAt(const std::vector<int>& levels, int element) {
  return element >= 0 && element < static_cast<int>(levels.size())
             ? levels[static_cast<std::size_t>(element)]
             : 0;
}

}  // namespace

// An element that is not loaded reads as flags 0, and the callers pass that 0 on to the rules in
// dimmers, which decide what it means.
int THydroDataModule::StatusFlag(TMsBaseData& states, int element) {
  if (!IsLoadedElement(states, element)) return 0;
  return static_cast<int>(states.GetVectorField(element, kStateFlags));
}

// ---- Dimmable pumps ---------------------------------------------------------

void THydroDataModule::SetManualDimmerPump(std::uint8_t level, int pump) {
  // The level goes to one place only. When the controller keeps the levels, this method leaves the
  // unit's own vector alone, and SyncManualDimmerPumps brings it into line later.
  if (!dimmers::AcceptsManualPumpLevel(IsSelectedDimmerPumpOnline(),
                                       StatusFlag(*StatoDimmerPompe, pump))) {
    return;
  }
  if (ControllerFirmwareAbove(kControllerKeepsLevelsAbove)) {
    // Used here purely as a bounds check: the optional is tested for presence, so a kept level of
    // 0 still lets the write through.
    if (ControllerLevel(*DimmerPompeManuale, FDimmerPumpUnitIndex, pump)) {
      DimmerPompeManuale->SetMatrixElement(FDimmerPumpUnitIndex, pump, level);
    }
    return;
  }
  WriteUnitLevel(*DimmerPompaManuale, pump, level);
}

void THydroDataModule::GetManualDimmerPump(std::uint8_t& level, std::uint8_t& mode, int pump) {
  // This method only gathers the inputs; ManualPumpLevel chooses between the controller's level,
  // the unit's level and the polled one.
  const bool keptByController = ControllerFirmwareAbove(kControllerKeepsLevelsAbove);
  // Gives the reference below something to bind to when the unit has no polled status, so neither
  // case copies a vector. It must live as long as polled.
  const std::vector<int> noLevels;
  const std::vector<int>& polled =
      FDimmerPumpUnitIndex >= 0 &&
              FDimmerPumpUnitIndex < static_cast<int>(FStatusCache.DimmerPumpStatus.size())
          ? FStatusCache.DimmerPumpStatus[static_cast<std::size_t>(FDimmerPumpUnitIndex)].Levels
          : noLevels;
  // A missing controller level is passed as kNoManualLevel, but a missing unit level as 0.
  const dimmers::TManualLevel manual = dimmers::ManualPumpLevel(
      IsSelectedDimmerPumpOnline(), StatusFlag(*StatoDimmerPompe, pump), keptByController,
      ControllerLevel(*DimmerPompeManuale, FDimmerPumpUnitIndex, pump)
          .value_or(dimmers::kNoManualLevel),
      UnitLevel(*DimmerPompaManuale, pump).value_or(0), LevelAt(polled, pump));
  level = static_cast<std::uint8_t>(manual.Level);
  mode = static_cast<std::uint8_t>(manual.Mode);
}

void THydroDataModule::SyncManualDimmerPumps() {
  // The index is checked against the polled cache because the status reference below is taken
  // without a further test.
  if (!ControllerFirmwareAbove(kControllerKeepsLevelsAbove) || !FDimmerPumpUnitOnBus ||
      FDimmerPumpUnitIndex < 0 ||
      FDimmerPumpUnitIndex >= static_cast<int>(FStatusCache.DimmerPumpStatus.size())) {
    return;
  }
  const TDimmerPumpStatus& status =
      FStatusCache.DimmerPumpStatus[static_cast<std::size_t>(FDimmerPumpUnitIndex)];
  for (int pump = 0; pump < static_cast<int>(status.ProgramLevels.size()); ++pump) {
    const std::optional<int> kept =
        ControllerLevel(*DimmerPompeManuale, FDimmerPumpUnitIndex, pump);
    const std::optional<int> held = UnitLevel(*DimmerPompaManuale, pump);
    // Both sides must be loaded: without the kept level there is nothing to pass on, and without
    // the held one nothing to compare it with.
    if (!kept || !held) continue;
    // Presence decides, not the value, so a result of 0 is written too. With no result the unit
    // gets no write.
    if (const auto value =
            dimmers::ManualLevelToSync(*kept, LevelAt(status.ProgramLevels, pump), *held)) {
      WriteUnitLevel(*DimmerPompaManuale, pump, *value);
    }
  }
}

// ---- Dimmable lights --------------------------------------------------------

void THydroDataModule::SetManualDimmerLightChannel(std::uint8_t level, int channel) {
  // Channels have no firmware branch: the level is written to the controller's matrix alone, and
  // SyncManualLightChannels carries it to the unit.
  if (!dimmers::AcceptsManualLightLevel(IsSelectedDimmerLightOnline(),
                                        StatusFlag(*StatoCanaleDimmerLuce, channel)) ||
      !ControllerLevel(*DimmerLuceManuale, FDimmerLightIndex, channel)) {
    return;
  }
  DimmerLuceManuale->SetMatrixElement(FDimmerLightIndex, channel, level);
}

void THydroDataModule::GetManualDimmerLightChannel(std::uint8_t& level, std::uint8_t& mode,
                                                   int channel) {
  const std::vector<int> noLevels;
  const std::vector<int>& polled =
      FDimmerLightIndex >= 0 &&
              FDimmerLightIndex < static_cast<int>(FStatusCache.DimmerLightStatus.size())
          ? FStatusCache.DimmerLightStatus[static_cast<std::size_t>(FDimmerLightIndex)]
                .ChannelLevels
          : noLevels;
  const dimmers::TManualLevel manual = dimmers::ManualChannelLevel(
      IsSelectedDimmerLightOnline(), StatusFlag(*StatoCanaleDimmerLuce, channel),
      ControllerLevel(*DimmerLuceManuale, FDimmerLightIndex, channel)
          .value_or(dimmers::kNoManualLevel),
      LevelAt(polled, channel));
  level = static_cast<std::uint8_t>(manual.Level);
  mode = static_cast<std::uint8_t>(manual.Mode);
}

void THydroDataModule::SetManualMoon(std::uint8_t level, int moon) {
  // Moons are written straight to the unit's vector, with no controller copy, so they need no Sync
  // step.
  if (!dimmers::AcceptsManualLightLevel(IsSelectedDimmerLightOnline(),
                                        StatusFlag(*StatoLunaDimmerLuce, moon))) {
    return;
  }
  WriteUnitLevel(*LunaManualeDimmerLuce, moon, level);
}

void THydroDataModule::GetManualMoon(std::uint8_t& level, std::uint8_t& mode, int moon) {
  const dimmers::TManualLevel manual = dimmers::ManualMoonLevel(
      IsSelectedDimmerLightOnline(), StatusFlag(*StatoLunaDimmerLuce, moon),
      UnitLevel(*LunaManualeDimmerLuce, moon).value_or(0));
  level = static_cast<std::uint8_t>(manual.Level);
  mode = static_cast<std::uint8_t>(manual.Mode);
}

int THydroDataModule::GetDimmerLightUnitFlags(int unit) {
  // The items describe the selected unit, so another unit can only be read by selecting it for a
  // moment. Every path from here must reach the restore below, or the user's selection would stay
  // changed.
  const TDimmerLightSelection remembered = KeepDimmerLightSelection();
  SelectDimmerLightUnit(unit);
  int result = -1;
  // Comparing the index shows whether the selection took effect; otherwise the result stays -1.
  if (FDimmerLightIndex == unit && FDimmerLightOnBus && IsDimmerLightAvailable(unit)) {
    std::vector<int> flags;
    // With the output count not loaded, LightUnitFlags gets an empty list, which is not the same
    // as returning -1.
    const int channels = IsDefinedAndLoaded(*NumeroUsciteDimmerLuce)
                             ? static_cast<int>(NumeroUsciteDimmerLuce->GetField(0))
                             : 0;
    for (int channel = 0; channel < channels; ++channel) {
      flags.push_back(StatusFlag(*StatoCanaleDimmerLuce, channel));
    }
    result = dimmers::LightUnitFlags(flags);
  }
  RestoreDimmerLightSelection(remembered);
  return result;
}

void THydroDataModule::SyncManualLightChannels() {
  if (!FDimmerLightOnBus || FDimmerLightIndex < 0 ||
      FDimmerLightIndex >= static_cast<int>(FStatusCache.DimmerLightStatus.size())) {
    return;
  }
  const TDimmerLightStatus& status =
      FStatusCache.DimmerLightStatus[static_cast<std::size_t>(FDimmerLightIndex)];
  for (int channel = 0; channel < static_cast<int>(status.ChannelProgramLevels.size()); ++channel) {
    // There is no firmware test in this method; where the controller's matrix is not loaded, each
    // channel gives none and is skipped.
    const std::optional<int> kept = ControllerLevel(*DimmerLuceManuale, FDimmerLightIndex, channel);
    const std::optional<int> held = UnitLevel(*CanaleManualeDimmerLuce, channel);
    if (!kept || !held) continue;
    if (const auto value = dimmers::ManualLevelToSync(
            *kept, LevelAt(status.ChannelProgramLevels, channel), *held)) {
      WriteUnitLevel(*CanaleManualeDimmerLuce, channel, *value);
    }
  }
}

}  // namespace reefdesk
