// The data module's status cache: making and releasing it, and the poll's
// evaluations of the sensor and blackout programmes over it.
#include <algorithm>

#include "blackout_states.h"
#include "data_dictionary.h"
#include "definition_table.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "raw_reads.h"
#include "reference_curve.h"
#include "sensor_kinds.h"
#include "sensor_programs.h"
#include "status_cache_builder.h"

namespace reefdesk {

namespace {

using namespace definition_fields;

using dictionary::fieldIndex;
using dictionary::ItemId;

constexpr int kProgramSensor = fieldIndex(ItemId::ProgrammiUscite, "SensoreControllo");
constexpr int kProgramReference = fieldIndex(ItemId::ProgrammiUscite, "Riferimento");
constexpr int kProgramDeltaMin = fieldIndex(ItemId::ProgrammiUscite, "DeltaMin");
constexpr int kProgramDeltaMax = fieldIndex(ItemId::ProgrammiUscite, "DeltaMax");
constexpr int kProgramTimeLimit = fieldIndex(ItemId::ProgrammiUscite, "TempoMaxAttivazione");
constexpr int kOutputProgram = fieldIndex(ItemId::UsciteProgrammiSensori, "Programma");
constexpr int kOutputReference = fieldIndex(ItemId::UsciteProgrammiSensori, "Uscita");
constexpr int kBlackoutDuration = fieldIndex(ItemId::ProgrammiBlackOut, "Durata");
constexpr int kBlackoutWait = fieldIndex(ItemId::ProgrammiBlackOut, "AttesaDopo");
constexpr int kBlackoutOutput = fieldIndex(ItemId::ProgrammiBlackOut, "Uscita");
constexpr int kLightChannels = fieldIndex(ItemId::NumeroUsciteDimmerLuce, "LuciCount");
constexpr int kMoonChannels = fieldIndex(ItemId::NumeroUsciteDimmerLuce, "LuneCount");
constexpr int kOnOffChannels = fieldIndex(ItemId::NumeroUsciteDimmerLuce, "FlagONOFF");
constexpr int kFailureCounter = 1;  // ContatoriBlackOut: seconds the last failure lasted
constexpr int kLastOldFirmware = 0x700;
// The low seven bits of the field hold the sensor: 0x83 gives sensor 3.
constexpr int kProgramSensorMask = 0x7F;

int Field(TMsBaseData& item, int element, int field) {
  return static_cast<int>(item.GetVectorField(element, field));
}

// The minute of the day a time of day (a fraction of a day) falls in.
int MinuteOfDay(TDateTime timeOfDay) {
  // Noon, 0.5, gives minute 720. The clamp keeps rounding or a full 1.0 from giving 1440, one past
  // the last minute of the day.
  return std::clamp(static_cast<int>(timeOfDay * cache::kMinutesPerDay), 0,
                    cache::kMinutesPerDay - 1);
}

}  // namespace

// Works in two steps: the loaded tables are first summed up in a shape of counts and counters,
// then the cache is built from the shape in one go. The curves and the pump programme cache
// follow, as they belong to the new cache. With no devices it returns before anything is freed, so
// an existing cache stays as it is.
void THydroDataModule::BuildStatusCache() {
  if (Master->GetDeviceCount() == 0) return;
  // A given seed makes the random sequence repeatable; otherwise each build draws a new one.
  FDownloadRandom.seed(FDownloadSeed ? *FDownloadSeed : std::random_device{}());
  FreeStatusCache();
  // The poll positions point into the lists about to be replaced, so they start again at the first
  // entry.
  FSensorPollIndex = 0;
  FPowerUnitPollIndex = 0;
  FPumpUnitPollIndex = 0;

  cache::TStatusCacheShape shape;
  shape.ConnectTick = FConnectTick;
  const TDefinitionTable powerUnits = PowerUnitTable();
  const int powerUnitEntries = IsDefinedAndLoaded(powerUnits.Item()) ? powerUnits.Entries() : 0;
  for (int entry = 0; entry < powerUnitEntries; ++entry) {
    // Units without a valid address are left out, so the definition entry is stored with each unit
    // to find the way back from the status list.
    if (!IsValidUnitAddress(*IdentificativiSlave, powerUnits.Address(entry))) continue;
    shape.PowerUnits.push_back({entry, static_cast<int>(GetPowerUnitField(entry, true))});
  }
  shape.OutputPrograms = LoadedElementCount(*ProgrammiUscite);
  if (HasComplexPrograms()) {
    // The complex part exists only when the system has such programmes. Within it, each table is
    // taken over only if it is loaded, and the others leave their defaults.
    cache::TComplexProgramShape& complex = shape.Complex.emplace();
    complex.Programs = LoadedElementCount(*TempoProgrammiComplessi);
    if (IsDefinedAndLoaded(*ContatoriAttivazioneXY)) {
      complex.ActivationCounters = LoadedElements(*ContatoriAttivazioneXY);
    }
    if (IsDefinedAndLoaded(*PompeProgrammiComplessi)) {
      complex.DosingRows = LoadedElementCount(*PompeProgrammiComplessi);
    }
    if (IsDefinedAndLoaded(*ContatoriDosaggiXY))
      complex.DosingCounters = LoadedElements(*ContatoriDosaggiXY);
    if (IsDefinedAndLoaded(*UsciteProgrammiComplessi)) {
      complex.AlarmRows = LoadedElementCount(*UsciteProgrammiComplessi);
    }
  }
  shape.Sensors = LoadedElementCount(*DefinizioneSensori);
  // Unlike the power units, an entry without a valid address keeps its place with a count of 0, so
  // that an index into the status list is also the index into the definition table.
  const auto unitCounts = [this](const TDefinitionTable& table) {
    std::vector<int> counts;
    if (!IsDefinedAndLoaded(table.Item())) return counts;
    for (int entry = 0; entry < table.Entries(); ++entry) {
      counts.push_back(
          IsValidUnitAddress(*IdentificativiSlave, table.Address(entry)) ? table.Count(entry) : 0);
    }
    return counts;
  };
  shape.PumpUnits = unitCounts(PumpUnitTable());
  shape.DimmerPumps = unitCounts(DimmerPumpTable());
  const TDefinitionTable lights = DimmerLightTable();
  if (IsDefinedAndLoaded(lights.Item())) {
    // The channel counts can be read only for the selected light unit, so the loop moves the
    // selection; the earlier one is noted here and put back after the loop.
    const int remembered = DimmerLuce->GetSelectedDevice();
    for (int entry = 0; entry < lights.Entries(); ++entry) {
      // The element is added before the tests, so a unit that is passed over still holds its
      // place, with default counts.
      cache::TDimmerLightShape& light = shape.DimmerLights.emplace_back();
      // The order matters: the address is checked before it is selected, and the last test looks
      // at the channel table of the unit just selected.
      if (!IsValidUnitAddress(*IdentificativiSlave, lights.Address(entry)) ||
          !DimmerLuce->SelectIfValidAddress(lights.Address(entry)) ||
          !IsDefinedAndLoaded(*NumeroUsciteDimmerLuce)) {
        continue;
      }
      light.Channels = static_cast<int>(NumeroUsciteDimmerLuce->GetField(kLightChannels));
      light.Moons = static_cast<int>(NumeroUsciteDimmerLuce->GetField(kMoonChannels));
      light.OnOffChannels = static_cast<int>(NumeroUsciteDimmerLuce->GetField(kOnOffChannels));
    }
    DimmerLuce->SetSelectedDevice(remembered);
  }
  FStatusCache = cache::BuildStatusCache(shape);
  CreateDimmerLightCurves();
  // The programme cache reads which pumps the status cache enables.
  CreateDimmerPumpProgramCache();

  // Both modules count as online after a build, until a later check says otherwise; the countdowns
  // start at 0.
  FEthernetModuleOffline = false;
  FSmsModuleOffline = false;
  FEthernetCheckCountdown = 0;
  FSmsCheckCountdown = 0;
}

// The empty cache also stops the evaluations below, which return when there are no power units.
void THydroDataModule::FreeStatusCache() {
  FStatusCache = {};
  FreeDimmerPumpProgramCache();
  FreeDimmerLightCurves();
}

// The argument serves both ways: it brings the number of the curve and, on success, takes back the
// curve's value at the controller's time of day. When the result is false it is unchanged.
bool THydroDataModule::InterpolateReferenceCurve(int& reference) {
  // The curve number is checked against the detected size before the matrix is read; a negative
  // number or a curve table that is not loaded means no value.
  if (reference < 0 || CurveRiferimenti->GetDevice() == nullptr || !CurveRiferimenti->GetLoaded() ||
      reference >= CurveRiferimenti->GetDetectedDimensionY()) {
    return false;
  }
  std::vector<int> points;
  const int count = CurveRiferimenti->GetDetectedDimensionX();
  for (int point = 0; point < count; ++point) {
    points.push_back(static_cast<int>(CurveRiferimenti->GetMatrixElement(reference, point)));
  }
  const std::optional<int> value =
      cache::InterpolateReferenceCurve(points, MinuteOfDay(GetControllerTime()));
  if (!value) return false;
  reference = *value;
  return true;
}

// Copies the programmes, their outputs and the sensors out of the tables and lets the cache
// function work on the copies. The lists keep table order, because outputs name their programme
// and programmes their sensor by index.
void THydroDataModule::EvaluateSensorPrograms() {
  if (!IsConnected() || FStatusCache.PowerUnitStatus.empty()) return;
  // The raw reading covers the programme table until the end of the method, so the fields arrive
  // as stored numbers.
  const cache::TRawReads rawPrograms(*ProgrammiUscite);
  std::vector<cache::TOutputProgram> programs;
  const int programCount = LoadedElementCount(*ProgrammiUscite);
  for (int i = 0; i < programCount; ++i) {
    programs.push_back(
        {Field(*ProgrammiUscite, i, kProgramSensor), Field(*ProgrammiUscite, i, kProgramReference),
         Field(*ProgrammiUscite, i, kProgramDeltaMin), Field(*ProgrammiUscite, i, kProgramDeltaMax),
         static_cast<std::uint16_t>(Field(*ProgrammiUscite, i, kProgramTimeLimit))});
  }
  std::vector<cache::TProgramOutput> outputs;
  const int outputCount = LoadedElementCount(*UsciteProgrammiSensori);
  for (int i = 0; i < outputCount; ++i) {
    outputs.push_back({Field(*UsciteProgrammiSensori, i, kOutputProgram),
                       Field(*UsciteProgrammiSensori, i, kOutputReference)});
  }
  const std::vector<cache::TProgramSensor> sensors = ProgramSensors();
  cache::TSensorProgramInputs inputs{
      programs,
      outputs,
      sensors,
      [this](int curve) -> std::optional<int> {
        // The lambda has its own copy of the curve number, which the call overwrites with the
        // value, so the caller's number is not touched.
        return InterpolateReferenceCurve(curve) ? std::optional<int>(curve) : std::nullopt;
      },
      ControllerFirmwareAbove(kLastOldFirmware) != 0,
      FPollTick};
  cache::EvaluateSensorPrograms(FStatusCache, inputs, FStatusChanged);
}

// The cache function is called even when the blackout tables are not loaded: the null pointer then
// makes it clear the old marks and set no new ones.
void THydroDataModule::ComputeBlackoutStates() {
  if (!IsConnected() || FStatusCache.PowerUnitStatus.empty()) return;
  std::vector<cache::TBlackoutHold> programs;
  std::optional<cache::TBlackoutCounters> counters;
  if (IsLoadedElement(*ContatoriBlackOut, kFailureCounter) &&
      IsDefinedAndLoaded(*ProgrammiBlackOut)) {
    const int count = LoadedElementCount(*ProgrammiBlackOut);
    for (int i = 0; i < count; ++i) {
      programs.push_back({Field(*ProgrammiBlackOut, i, kBlackoutDuration),
                          Field(*ProgrammiBlackOut, i, kBlackoutWait),
                          Field(*ProgrammiBlackOut, i, kBlackoutOutput)});
    }
    // The time since the power returned comes from GetBlackoutCounterSeconds, while the length of
    // the failure is read straight from the table.
    counters = cache::TBlackoutCounters{
        GetBlackoutCounterSeconds(),
        static_cast<std::int64_t>(ContatoriBlackOut->GetVectorElement(kFailureCounter))};
  }
  cache::ComputeBlackoutStates(FStatusCache, programs, counters ? &*counters : nullptr);
}

// One element per sensor definition, so that a programme's sensor number can serve as the index. A
// sensor without a loaded unit of measure is looked up with unit 0.
std::vector<cache::TProgramSensor> THydroDataModule::ProgramSensors() {
  std::vector<cache::TProgramSensor> sensors;
  const int sensorCount = LoadedElementCount(*DefinizioneSensori);
  for (int i = 0; i < sensorCount; ++i) {
    const int kind = Field(*DefinizioneSensori, i, kSensorKind);
    const int unit = IsLoadedElement(*UnitaMisuraSensore, i)
                         ? static_cast<int>(UnitaMisuraSensore->GetVectorElement(i))
                         : 0;
    sensors.push_back({sensors::IsDigitalSensorKind(kind),
                       sensors::ChooseSensorKindRow(static_cast<unsigned>(kind), unit).Priority});
  }
  return sensors;
}

// One element per programme in table order: the position is the programme, the value its
// controlling sensor. The lock functions and the alarm inputs both use this list.
std::vector<int> THydroDataModule::OutputProgramSensors() {
  std::vector<int> sensors;
  const int count = LoadedElementCount(*ProgrammiUscite);
  for (int i = 0; i < count; ++i) {
    sensors.push_back(Field(*ProgrammiUscite, i, kProgramSensor) & kProgramSensorMask);
  }
  return sensors;
}

}  // namespace reefdesk
