/*
 * Changes the current unit of a kind through references to the caller's variables, and tells which
 * elements that unit accepts and whether it is online.
 */
#include "unit_selection.h"

namespace reefdesk {

void SelectUnit(const TDefinitionTable& table, TMsDevice& device, int index,
                const TUnitSelection& selection) {
  if (!table.HasEntry(index)) return;
  // Cleared before the address is tried, so a failed selection cannot keep the true left by the
  // unit selected before.
  selection.OnBus = false;
  selection.Index = index;
  selection.Address = table.Address(index);
  if (device.SelectIfValidAddress(selection.Address)) {
    selection.OnBus = true;
    selection.Element = 0;
  }
}

bool AcceptsUnitElement(const TDefinitionTable& table, int unitIndex, int element, int lowest) {
  if (!table.Item().GetDefined() || !table.HasEntry(unitIndex)) return false;
  return element >= lowest && element <= table.Count(unitIndex);
}

bool IsSelectedUnitOnline(const TMsDevice& device, bool onBus) {
  if (!onBus) return false;
  const krymsbus::TDeviceProperties* unit = device.GetDeviceInstance(device.GetSelectedDevice());
  return unit != nullptr && unit->SessionOpen != 0;
}

}  // namespace reefdesk
