// The selections a poll cycle changes, kept at its start and put back at its
// end.
#include "hydro_data_module.h"

namespace reefdesk {

void THydroDataModule::SaveSelection() {
  // Slot i is put back by kSelects[i] in RestoreSelection, so both lists must keep the same order:
  // slot 1 is the sensor, slot 3 the pump unit. A new selection needs an entry at the same place
  // in each.
  FSavedSelection = {FPowerUnitIndex, FSensorIndex,      FPowerUnitOutput,    FPumpUnitIndex,
                     FPump,           FDimmerLightIndex, FDimmerLightChannel, FDimmerPumpUnitIndex,
                     FDimmerPump};
}

void THydroDataModule::RestoreSelection() {
  using TSelect = void (THydroDataModule::*)(int);
  static constexpr std::array<TSelect, 9> kSelects{&THydroDataModule::SelectPowerUnit,
                                                   &THydroDataModule::SelectSensor,
                                                   &THydroDataModule::SelectPowerUnitOutput,
                                                   &THydroDataModule::SelectPumpUnit,
                                                   &THydroDataModule::SelectPump,
                                                   &THydroDataModule::SelectDimmerLightUnit,
                                                   &THydroDataModule::SelectDimmerLightChannel,
                                                   &THydroDataModule::SelectDimmerPumpUnit,
                                                   &THydroDataModule::SelectDimmerPump};
  // Catches a list that has grown on one side only. Two swapped entries still compile, since all
  // the select methods listed here take one int.
  static_assert(kSelects.size() == std::tuple_size_v<decltype(FSavedSelection)>);
  for (std::size_t i = 0; i < kSelects.size(); ++i) {
    // A negative saved index is not passed on, so that selection stays where the poll cycle left
    // it.
    if (FSavedSelection[i] >= 0) (this->*kSelects[i])(FSavedSelection[i]);
  }
}

}  // namespace reefdesk
