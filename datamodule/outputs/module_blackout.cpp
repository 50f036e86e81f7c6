// The data module's blackout operations on the controller's ProgrammiBlackOut
// and the selected power unit's output states.
#include <algorithm>

#include "blackout_programs.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "output_items.h"
#include "output_state.h"

namespace reefdesk {

namespace {

// The table and programs objects are locals built around the item for one call, so no state stays
// here between operations; what the operation returns is handed on by value.
template <typename Operation>
auto OnBlackoutPrograms(TMsBaseData& item, Operation operation) {
  outputs::TBlackoutItemTable table(item);
  outputs::TBlackoutPrograms programs(table);
  return operation(programs);
}

}  // namespace

void THydroDataModule::ReorderBlackoutProgram(int index) {
  OnBlackoutPrograms(*ProgrammiBlackOut, [&](auto& programs) { programs.Reorder(index); });
}

void THydroDataModule::SwapBlackoutPrograms(int a, int b) {
  OnBlackoutPrograms(*ProgrammiBlackOut, [&](auto& programs) { programs.Swap(a, b); });
}

int THydroDataModule::FindBlackoutProgram(int unitEntry, int output) {
  return OnBlackoutPrograms(*ProgrammiBlackOut,
                            [&](auto& programs) { return programs.Find(unitEntry, output); });
}

void THydroDataModule::DeleteBlackoutProgram(int index) {
  OnBlackoutPrograms(*ProgrammiBlackOut, [&](auto& programs) { programs.Delete(index); });
}

// Answers for the currently selected power unit. The checks run left to right, so the element is
// read only once it is known to be loaded; false therefore also covers a lost connection, a unit
// off the bus and a state not read yet.
bool THydroDataModule::IsOutputInBlackout(int output) {
  if (!IsConnected() || !FPowerUnitOnBus || !IsLoadedElement(*StatoUscite, output)) return false;
  const auto state = static_cast<int>(StatoUscite->GetVectorElement(output));
  return encodings::OutputStateCode(state) == encodings::kStateBlackoutHeld;
}

unsigned THydroDataModule::GetBlackoutCounterSeconds() {
  // A counter not read, or one a unit reports signed and below 0, counts
  // from 0.
  const double read =
      IsLoadedElement(*ContatoriBlackOut, 0) ? ContatoriBlackOut->GetVectorElement(0) : 0;
  // The clamp has to come before the cast, because converting a negative double to an unsigned
  // type is undefined in C++: a read of -1 becomes 0 here.
  const auto counter = static_cast<std::uint32_t>(std::max(0.0, read));
  return outputs::BlackoutCounterSeconds(counter, FBlackoutCounterTick, FPollTick);
}

}  // namespace reefdesk
