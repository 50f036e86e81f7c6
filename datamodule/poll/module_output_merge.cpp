// The data module's merge of the power units' output states: the strongest
// request of each output into the unit's StatoUscite.
#include <algorithm>

#include "hydro_data_module.h"
#include "output_merge.h"

namespace reefdesk {

namespace {

// Bit j of the unit's row of a controller bit table (UsciteManuale,
// StatoUsciteManuale); clear for a row or byte the table does not hold.
bool OutputBit(TMsBaseData& table, int unit, int output) {
  const double byte = table.GetMatrixElement(unit, output / 8);
  return byte >= 0 && ((static_cast<int>(byte) >> (output % 8)) & 1) != 0;
}

}  // namespace

void THydroDataModule::MergeOutputStates() {
  if (!IsConnected()) return;
  for (TPowerUnitStatus& unit : FStatusCache.PowerUnitStatus) {
    SelectPowerUnit(unit.UnitIndex);
    // A unit that cannot be selected would take another unit's states.
    if (!FPowerUnitOnBus || FPowerUnitIndex != unit.UnitIndex) continue;
    const bool downloadDue = poll::IsDownloadDue(unit.NextDownloadTick, FPollTick);
    const int outputs =
        std::clamp(static_cast<int>(GetPowerUnitField(unit.UnitIndex, true)), 0,
                   static_cast<int>(std::min({unit.ProgramStates.size(), unit.BlackoutStates.size(),
                                              unit.ExtraStates.size()})));
    const int controllerCodes = StatoUsciteC->GetDetectedDimensionX();
    for (int output = 0; output < outputs; ++output) {
      const auto j = static_cast<std::size_t>(output);
      const poll::TOutputSources sources{
          unit.ProgramStates[j],
          unit.BlackoutStates[j],
          unit.ExtraStates[j],
          output < controllerCodes ? static_cast<int>(StatoUsciteC->GetVectorElement(output)) : 0,
          OutputBit(*UsciteManuale, FPowerUnitIndex, output),
          OutputBit(*StatoUsciteManuale, FPowerUnitIndex, output)};
      const int state = poll::MergeOutputState(sources, FDimmerLightPassDone);
      if (state != static_cast<int>(StatoUscite->GetVectorElement(output))) {
        StatoUscite->SetVectorElement(output, state);
      }
    }
    if (downloadDue) {
      unit.NextDownloadTick = poll::NextDownloadTick(FPollTick, FDownloadRandom);
      StatoUscite->Download();
    }
  }
}

}  // namespace reefdesk
