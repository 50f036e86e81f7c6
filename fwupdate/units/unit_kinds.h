// The unit kinds updated from a unit image (".ktr" file): one row each with
// the device, the update file's pattern, the progress window's mode, the
// bus timing of the download, the texts of the updater's boxes, and which
// units and waiting boot loaders are due for an image of a version.
#pragma once

#include <cstdint>
#include <span>

#include "waiting_boot_loaders.h"

namespace krymsbus {
struct TDeviceProperties;
}

namespace reefdesk {

class THydroDataModule;
class TMsDevice;

namespace updates {

enum class TUnitKind {
  PumpUnits,
  DimmerPumpsVariant0,
  DimmerPumpsVariant1,
  DimmerLights,
  DimmerLights197,
  SensorUnitsNd,
};

struct TUnitKindRule {
  TUnitKind Kind;
  TMsDevice* THydroDataModule::*Device;
  const char* Pattern;
  bool SixDigit;      // the dosing pumps' files carry three digits, their major version
  int Mode;           // of the progress window
  int AnswerTimeout;  // ms, during the downloads
  int BootTime;       // ms
  int Title, Missing, Unreadable, Failed, Done;  // texts of the boxes
  // The controller is told of the update before (command 6 with 30) and
  // after it (with 5).
  bool HoldsController;
  // The sensor units: only those with a density probe, matched through the
  // controller's sensor table, and a shorter sequence of steps.
  bool SensorUnits;
  // A unit's bus record below the image's version, of the kind's variant.
  bool (*UnitDue)(const krymsbus::TDeviceProperties& unit, int version);
  TBootIdentityTest BootIdentity;
  // The kind's own test of a waiting boot loader.
  bool (*BootLoaderDue)(const TDeviceDescriptor& boot);
};

std::span<const TUnitKindRule> UnitKindRules();
const TUnitKindRule& UnitKindRule(TUnitKind kind);

// The version word of a bus record: major x 256 + minor.
int VersionWord(const krymsbus::TDeviceProperties& unit);

// Whether the instance at index of the kind's boot loaders waits for its image.
bool IsWaitingBootLoaderOf(const TUnitKindRule& rule, const TMsDevice& boots, int index, int model);

}  // namespace updates
}  // namespace reefdesk
