// The current unit of a kind: which entry of its definition table, its bus
// address, its selected output, pump or channel, and whether the address
// could be selected on the bus.
#pragma once

#include "definition_table.h"

namespace reefdesk {

struct TUnitSelection {
  int& Index;
  int& Address;
  int& Element;
  bool& OnBus;
};

// Makes entry index of the table current; an index outside the table changes
// nothing. The unit becomes current even when its address cannot be selected
// on the device; then the on-bus flag stays false and the element keeps its
// value, else the element becomes 0.
void SelectUnit(const TDefinitionTable& table, TMsDevice& device, int index,
                const TUnitSelection& selection);

// Whether element may become the selected output, pump or channel of the
// current unit: the table is defined, the unit's entry is in it, and element
// lies from lowest up to the unit's count, the count included (the pages
// count from 1).
bool AcceptsUnitElement(const TDefinitionTable& table, int unitIndex, int element, int lowest);

// The unit's address could be selected and its device's selected instance
// has its session open.
bool IsSelectedUnitOnline(const TMsDevice& device, bool onBus);

}  // namespace reefdesk
