// The data module's run of the complex programmes in the poll: the
// evaluation over the status cache, and the doses it asks for, sent at once
// to the pump units.
#include "complex_evaluation.h"
#include "data_dictionary.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "program_items.h"

namespace reefdesk {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

// The evaluation picks record fields by the fixed numbers of its action enums, while the layout
// comes from the data dictionary. These checks stop the build when the two differ, because a
// shifted field would otherwise be read as its neighbour, say a pump number as millilitres.
static_assert(fieldIndex(ItemId::UsciteProgrammiComplessi, "IndiceCiabatta") ==
              evaluation::oaPowerUnit);
static_assert(fieldIndex(ItemId::UsciteProgrammiComplessi, "StatoUscita") == evaluation::oaOutput);
static_assert(fieldIndex(ItemId::PompeProgrammiComplessi, "IndiceModuloPompe") ==
              evaluation::daPumpUnit);
static_assert(fieldIndex(ItemId::PompeProgrammiComplessi, "Pompa") == evaluation::daPump);
static_assert(fieldIndex(ItemId::PompeProgrammiComplessi, "Millilitri") ==
              evaluation::daMillilitres);
static_assert(fieldIndex(ItemId::PompeProgrammiComplessi, "IntervalloRipetizione") ==
              evaluation::daInterval);
static_assert(fieldIndex(ItemId::DimmerXYTastiFunzione, "DispositivoEUscita") ==
              evaluation::dmUnitAndOutput);
static_assert(fieldIndex(ItemId::DimmerXYTastiFunzione, "Intensita") == evaluation::dmLevel);

// The positions come from the dictionary at compile time, so the loop that reads the windows needs
// no numbers of its own.
constexpr int kWindowStart = fieldIndex(ItemId::TempoValiditaXY, "InizioXY");
constexpr int kWindowEnd = fieldIndex(ItemId::TempoValiditaXY, "FineXY");

}  // namespace

// The tables and lists one evaluation reads, held while it runs; the inputs
// point into them.
struct THydroDataModule::TComplexProgramSources {
  // Clock, firmware and tick are read once here, so all conditions of one run are judged at the
  // same moment.
  explicit TComplexProgramSources(THydroDataModule& module)
      : Conditions(*module.RelazioniProgrammiComplessi),
        OutputActions(*module.UsciteProgrammiComplessi),
        DosingActions(*module.PompeProgrammiComplessi),
        DimmerActions(*module.DimmerXYTastiFunzione),
        ProgramTimes(programs::ItemElements(*module.TempoProgrammiComplessi)),
        Sensors(module.ProgramSensors()),
        Inputs{ProgramTimes,
               {Conditions, OutputActions, DosingActions, DimmerActions},
               {},
               Sensors,
               [&module](int curve) -> std::optional<int> {
                 // The call puts the curve's value into the parameter that held its number, and
                 // the conditional reads it only after the call has returned true.
                 return module.InterpolateReferenceCurve(curve) ? std::optional<int>(curve)
                                                                : std::nullopt;
               },
               ControllerClockAt(module.ClockPair(), module.FPcClock->Now()),
               module.ControllerFirmwareAbove(programs::kLastWindowFirmware) != 0,
               module.FPollTick} {
    // Newer firmware has no validity windows, so the span then stays empty, as it does when the
    // table is not loaded.
    if (!Inputs.FirmwareAbove700 && IsDefinedAndLoaded(*module.TempoValiditaXY)) {
      programs::TProgramItemTable windows(*module.TempoValiditaXY);
      for (int element = 0; element < windows.Rows(); ++element) {
        Windows.push_back({windows.Get(element, kWindowStart), windows.Get(element, kWindowEnd)});
      }
      // Set only after the loop: push_back may move the vector's storage, and a span taken earlier
      // would point at the old one.
      Inputs.Windows = Windows;
    }
  }
  // A copy's Inputs would still refer to the tables and lists of the object it was copied from, so
  // copying is ruled out.
  TComplexProgramSources(const TComplexProgramSources&) = delete;
  TComplexProgramSources& operator=(const TComplexProgramSources&) = delete;

  programs::TProgramItemTable Conditions;
  programs::TProgramItemTable OutputActions;
  programs::TProgramItemTable DosingActions;
  programs::TProgramItemTable DimmerActions;
  std::vector<int> ProgramTimes;
  std::vector<cache::TProgramSensor> Sensors;
  std::vector<programs::TValidityWindow> Windows;
  // Must stay the last member: members are initialised in the order of declaration, and this one
  // takes references and spans to those above.
  evaluation::TComplexProgramInputs Inputs;
};

void THydroDataModule::EvaluateComplexPrograms() {
  // Only the dose and output tables are required. Conditions and dimmer actions may be missing on
  // a controller, and then simply have no rows.
  if (!IsConnected() || FStatusCache.ComplexStates.empty() ||
      !IsDefinedAndLoaded(*PompeProgrammiComplessi) ||
      !IsDefinedAndLoaded(*UsciteProgrammiComplessi) || !HasComplexPrograms()) {
    return;
  }
  const bool anyUnit = Ciabatta->GetDeviceCount() > 0 || Pompa->GetDeviceCount() > 0 ||
                       Sensore->GetDeviceCount() > 0 || DimmerPompe->GetDeviceCount() > 0 ||
                       DimmerLuce->GetDeviceCount() > 0;
  if (!anyUnit) return;
  // A named object, because the evaluator keeps a reference to its inputs; the outcome is returned
  // by value and outlives both.
  const TComplexProgramSources sources(*this);
  const evaluation::TComplexOutcome outcome =
      evaluation::TComplexProgramEvaluator(FStatusCache, sources.Inputs).EvaluatePrograms();
  // Only ever set here, so a change noted earlier and not yet handled is not lost.
  if (outcome.StatusChanged) FStatusChanged = true;
  for (const evaluation::TComplexDose& dose : outcome.Doses) {
    // The element written below is just the pump number; which unit gets the dose depends on this
    // selection. If the selection did not take, or the unit is not on the bus, the dose is
    // dropped, as it would otherwise go to another unit.
    SelectPumpUnit(dose.PumpUnit);
    if (FPumpUnitIndex != dose.PumpUnit || !FPumpUnitOnBus) continue;
    if (IsWritableElement(*DoseManuale, dose.Pump)) {
      DoseManuale->SetVectorElement(dose.Pump, dose.Millilitres);
    }
  }
}

// Gathers the sources afresh for a single row. Without a connection or programme states it returns
// false and leaves priority as it was.
bool THydroDataModule::EvaluateComplexCondition(int row, int& priority, int program) {
  if (!IsConnected() || FStatusCache.ComplexStates.empty()) return false;
  const TComplexProgramSources sources(*this);
  return evaluation::TComplexProgramEvaluator(FStatusCache, sources.Inputs)
      .EvaluateCondition(row, priority, program);
}

}  // namespace reefdesk
