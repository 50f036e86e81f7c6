// What the live status page shows rows and boxes for, read from the
// controller's definition tables when the page is opened: the units of each
// grid whose bus address is in use, and the sensors in the order of their
// kinds. A grid whose table is missing, or whose kind is absent, is hidden.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace reefdesk {

class THydroDataModule;

struct TLiveRow {
  QString Name;
  int Index = 0;  // the entry of the unit's definition table
};

struct TLiveSensorBox {
  QString Name;
  int Kind = 0;
  int Index = 0;  // the entry of DefinizioneSensori
};

struct TLiveLayout {
  std::vector<TLiveRow> PowerUnits;
  // None: the grid and its label are hidden.
  std::optional<std::vector<TLiveRow>> PumpUnits;
  std::optional<std::vector<TLiveRow>> DimmerLights;
  std::optional<std::vector<TLiveRow>> DimmerPumps;
  // Kinds 0 to 8 in turn, each in table order.
  std::vector<TLiveSensorBox> Sensors;
};

// Reads the layout through the data module's selections; the dimmable-light
// selection is left as it was found.
TLiveLayout ReadLiveLayout(THydroDataModule& module);

}  // namespace reefdesk
