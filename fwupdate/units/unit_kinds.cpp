/*
 * Keeps one table row per unit kind, so that a single update flow can serve all of them. A caller
 * fetches a row by its kind, applies the row's UnitDue to each unit's bus record and passes the
 * row to IsWaitingBootLoaderOf for each boot loader. Rows that name the same device differ in
 * their pattern and their two predicates, which split that device's units by hardware revision.
 * The table is constant, so nothing of a running update is stored here.
 */
#include "unit_kinds.h"

#include <algorithm>

#include "form_aggiorna.h"
#include "hydro_data_module.h"
#include "update_files.h"
#include "update_texts.h"

namespace reefdesk::updates {

namespace {

constexpr int kLights197 = 197;
constexpr int kNdVariant = 0x80;

// The version of this kind is a bare major number, so the minor version plays no part: for version
// 3, a unit at 2.9 is due and one at 3.0 is not.
bool PumpDue(const krymsbus::TDeviceProperties& unit, int version) {
  return unit.VersionMajor < version;
}
template <int kVariant>
bool DimmerPumpDue(const krymsbus::TDeviceProperties& unit, int version) {
  // Here version is a version word: an image 2.5 is 2 * 256 + 5 = 517, so a unit of this variant
  // at 2.4 (516) is due and one at 2.5 is not.
  return unit.HardwareRevision == kVariant && VersionWord(unit) < version;
}
template <bool k197>
bool LightDue(const krymsbus::TDeviceProperties& unit, int version) {
  // Comparing the revision test with k197 makes the two instances complementary: an older light of
  // revision 197 is due only under LightDue<true>, any other older light only under
  // LightDue<false>.
  return VersionWord(unit) < version && (unit.HardwareRevision == kLights197) == k197;
}
bool SensorDue(const krymsbus::TDeviceProperties& unit, int version) {
  return VersionWord(unit) < version && (unit.HardwareRevision & kNdVariant) != 0;
}

bool AnyBootLoader(const TDeviceDescriptor&) { return true; }
template <int kVariant>
bool DimmerPumpBootLoader(const TDeviceDescriptor& boot) {
  return boot.HardwareKind == kVariant;
}
// The lights' boot loaders are told apart by the variant byte of their own
// bus record.
template <bool k197>
bool LightBootLoader(const TDeviceDescriptor& boot) {
  // The null test must come first. A boot loader without a bus record matches neither light kind,
  // not even LightBootLoader<false>, because its variant is unknown.
  return boot.Properties != nullptr && (boot.Properties->HardwareRevision == kLights197) == k197;
}
bool SensorBootLoader(const TDeviceDescriptor& boot) {
  return (boot.HardwareKind & kNdVariant) != 0;
}

namespace t = texts;
using enum TBootIdentityTest;
constexpr auto kPumpMode = TFormAggiorna::kModePumpUnits;
constexpr auto kDimmerPumpMode = TFormAggiorna::kModeDimmerPumps;
constexpr auto kLightMode = TFormAggiorna::kModeDimmerLights;
constexpr auto kSensorMode = TFormAggiorna::kModeSensorUnits;

// Rows are filled by position, so their values must follow the field order of TUnitKindRule;
// swapping two neighbouring numbers or texts would still compile.
const TUnitKindRule kRules[] = {
    {TUnitKind::PumpUnits, &THydroDataModule::Pompa, patterns::kPumpUnits, false, kPumpMode, 5000,
     2000, t::kCaptionPumpUnits, t::kPumpUnitsMissing, t::kPumpUnitsUnreadable, t::kPumpUnitsFailed,
     t::kPumpUnitsDone, false, false, PumpDue, StatusZero, AnyBootLoader},
    {TUnitKind::DimmerPumpsVariant0, &THydroDataModule::DimmerPompe, patterns::kDimmerPumpsVariant0,
     true, kDimmerPumpMode, 15000, 12000, t::kCaptionDimmerPumps, t::kDimmerPumpsMissing,
     t::kDimmerPumpsUnreadable, t::kDimmerPumpsFailed, t::kDimmerPumpsDone, true, false,
     DimmerPumpDue<0>, StatusZero, DimmerPumpBootLoader<0>},
    {TUnitKind::DimmerPumpsVariant1, &THydroDataModule::DimmerPompe, patterns::kDimmerPumpsVariant1,
     true, kDimmerPumpMode, 15000, 12000, t::kCaptionDimmerPumps, t::kDimmerPumpsMissing,
     t::kDimmerPumpsUnreadable, t::kDimmerPumpsFailed, t::kDimmerPumpsDone, true, false,
     DimmerPumpDue<1>, StatusZero, DimmerPumpBootLoader<1>},
    {TUnitKind::DimmerLights, &THydroDataModule::DimmerLuce, patterns::kDimmerLights, true,
     kLightMode, 15000, 12000, t::kCaptionDimmerLights, t::kDimmerLightsMissing,
     t::kDimmerLightsUnreadable, t::kDimmerLightsFailed, t::kDimmerLightsDone, true, false,
     LightDue<false>, None, LightBootLoader<false>},
    {TUnitKind::DimmerLights197, &THydroDataModule::DimmerLuce, patterns::kDimmerLights197, true,
     kLightMode, 15000, 12000, t::kCaptionDimmerLights, t::kDimmerLightsMissing,
     t::kDimmerLightsUnreadable, t::kDimmerLightsFailed, t::kDimmerLightsDone, true, false,
     LightDue<true>, None, LightBootLoader<true>},
    {TUnitKind::SensorUnitsNd, &THydroDataModule::Sensore, patterns::kSensorUnitsNd, true,
     kSensorMode, 5000, 12000, t::kSensorUnitsTitle, t::kSensorUnitsMissing,
     t::kSensorUnitsUnreadable, t::kSensorUnitsFailed, t::kSensorUnitsDone, false, true, SensorDue,
     StatusZero, SensorBootLoader},
};

}  // namespace

std::span<const TUnitKindRule> UnitKindRules() { return kRules; }

const TUnitKindRule& UnitKindRule(TUnitKind kind) {
  // Relies on kRules having a row for the kind, since the result of find is dereferenced directly.
  // A new TUnitKind needs its row before anyone asks for it.
  return *std::ranges::find(kRules, kind, &TUnitKindRule::Kind);
}

int VersionWord(const krymsbus::TDeviceProperties& unit) {
  // Words compare in version order while the minor number stays below 256: 1.255 gives 511, just
  // under 512 for 2.0.
  return unit.VersionMajor * 256 + unit.VersionMinor;
}

bool IsWaitingBootLoaderOf(const TUnitKindRule& rule, const TMsDevice& boots, int index,
                           int model) {
  return IsWaitingBootLoader(boots, index, model, rule.BootIdentity, rule.BootLoaderDue);
}

}  // namespace reefdesk::updates
