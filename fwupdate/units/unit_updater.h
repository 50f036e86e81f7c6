// The unit updater: one unit image (".ktr" file) sent to every unit of a kind
// whose firmware is older and to every boot loader of the kind that waits,
// after which the PC's copy of each updated unit's configuration goes back to
// it. One flow for every kind; the kind's row says the rest.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "unit_kinds.h"

namespace reefdesk {

class TFormAggiorna;
class THydroDataModule;

class TUnitUpdater {
 public:
  explicit TUnitUpdater(THydroDataModule& module);

  // Updates the units of kind from the image at path of that version, with
  // the kind's boxes.
  void Update(updates::TUnitKind kind, const QString& path, int version);

  // The designed names of the updaters, one per kind.
  void UpdatePumpUnits(const QString& path, int version);
  void UpdateDimmerPumpUnits(const QString& path, int version, int variant);
  void UpdateSensorUnits(const QString& path, int version);
  void UpdateDimmerLightUnits(const QString& path, int version);
  void UpdateLightUnitsKind197(const QString& path, int version);

 private:
  struct TRun;
  // The checked firmware text of the image; none after the kind's box.
  std::optional<std::string> ReadImage(const updates::TUnitKindRule& rule, const QString& path);
  void UpdateUnits(TRun& run);
  void UpdateBootLoaders(TRun& run);
  // One download to the selected instance of device; false when it failed.
  bool Send(TRun& run, TMsDevice& device, bool application);
  // Whether the sensor unit at instance matches entry of the controller's
  // sensor table with a density probe.
  bool SensorEntryDue(const TRun& run, int instance, int entry);
  void HoldController(int n);
  void ShowBox(const updates::TUnitKindRule& rule, int text, bool error, const QString& value = {});

  THydroDataModule& FModule;
};

}  // namespace reefdesk
