// The system update: after a connect (manual 0) or from the update command
// (manual 1), the newest update file of every unit kind in the firmware
// folder is compared with the versions on the bus, and with the user's
// consent the kinds found out of date are updated one after the other, in
// the order of the table of kinds: the controller, the dosing pumps, both
// dimmable-pump variants, both dimmable-light kinds, the Ethernet module, the
// SMS module and the sensor units. A kind is also due when a unit of it waits
// in its boot loader.
#pragma once

#include <QString>
#include <optional>
#include <span>

#include "update_files.h"

namespace reefdesk {

class TControllerUpdate;
class TControllerUpdateHost;
class THydroDataModule;
class TModuleUpdates;
class TUnitUpdater;

namespace updates {
struct TUnitKindRule;
}

class TSystemUpdate {
 public:
  TSystemUpdate(THydroDataModule& module, TControllerUpdateHost& host,
                TControllerUpdate& controllerUpdate, TModuleUpdates& modules, TUnitUpdater& units,
                QString firmwareFolder);

  void CheckSystemUpdates(int manual);

  // One row of the table of kinds.
  struct TKind;
  static std::span<const TKind> Kinds();

  // The controller's firmware version word as the last check found it.
  int FControllerFirmwareVersion = 0;

 private:
  // The newest file of a kind; none when the folder holds none.
  std::optional<TUpdateFile> NewestFile(const TKind& kind);
  const char* ControllerPattern();
  void SearchBootLoaders();
  void LeaveBootLoadersAtAddress0();
  bool ControllerDue(const TKind& kind, const TUpdateFile& file);
  bool UnitsDue(const TKind& kind, const TUpdateFile& file);
  bool EthernetDue(const TKind& kind, const TUpdateFile& file);
  bool SmsDue(const TKind& kind, const TUpdateFile& file);
  bool SensorUnitDue(const updates::TUnitKindRule& rule, int instance, int version);
  bool BootLoaderWaits(int model);
  void UpdateController(const TKind& kind, const TUpdateFile& file);
  void UpdateUnits(const TKind& kind, const TUpdateFile& file);
  void UpdateEthernet(const TKind& kind, const TUpdateFile& file);
  void UpdateSms(const TKind& kind, const TUpdateFile& file);
  QString Text(int number) const;

  THydroDataModule& FModule;
  TControllerUpdateHost& FHost;
  TControllerUpdate& FControllerUpdate;
  TModuleUpdates& FModules;
  TUnitUpdater& FUnits;
  QString FFirmwareFolder;
  bool FOldEthernetModule = false;
};

}  // namespace reefdesk
