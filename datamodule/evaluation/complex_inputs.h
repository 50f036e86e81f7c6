// What the evaluation of the complex programmes reads besides the status
// cache: the programme tables as the controller holds them, what each sensor
// entry is, the reference curves, the controller's clock, the tick and the
// controller's firmware; and what it hands back for the bus.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "complex_program_rows.h"
#include "date_time_serial.h"
#include "sensor_programs.h"
#include "validity_windows.h"

namespace reefdesk::evaluation {

// The record fields of the action tables (the condition table's are
// programs::TRelationField).
enum TOutputActionField : int {
  oaProgram = 0,    // IndiceProgramma
  oaPowerUnit = 1,  // IndiceCiabatta: a DefinizioneCiabatte entry, or kAlarmAction
  oaOutput = 2,     // StatoUscita: output in bits 0-6, on in bit 7; an alarm's value
};
enum TDosingActionField : int {
  daProgram = 0,      // IndiceProgramma
  daPumpUnit = 1,     // IndiceModuloPompe: a DefinizionePompe entry
  daPump = 2,         // Pompa
  daMillilitres = 3,  // Millilitri
  daInterval = 4,     // IntervalloRipetizione: seconds between doses
};
enum TDimmerActionField : int {
  dmProgramAndKind = 0,  // IndiceETipoProgramma: programme bits 0-5, row kind bits 6-7
  dmModel = 1,           // Modello: the low byte of the unit model
  dmUnitAndOutput = 2,   // DispositivoEUscita: unit entry bits 4-7, channel or pump bits 0-3
  dmLevel = 3,           // Intensita: percent
};

// IndiceCiabatta of an output action that raises an alarm (firmware above
// 7.00); its StatoUscita is the alarm's value.
inline constexpr int kAlarmAction = 254;

// The four row tables of the complex programmes, raw record fields. A table
// the controller lacks has no rows.
struct TComplexProgramTables {
  programs::TProgramRowTable& Conditions;     // RelazioniProgrammiComplessi
  programs::TProgramRowTable& OutputActions;  // UsciteProgrammiComplessi
  programs::TProgramRowTable& DosingActions;  // PompeProgrammiComplessi
  programs::TProgramRowTable& DimmerActions;  // DimmerXYTastiFunzione
};

struct TComplexProgramInputs {
  // TempoProgrammiComplessi: per programme kFreeProgramSlot for a free slot,
  // else its time limit as a time code (0 none).
  std::span<const int> ProgramTimes;
  TComplexProgramTables Tables;
  // TempoValiditaXY, the programmes' windows of the day up to firmware 7.00;
  // empty when the controller has none.
  std::span<const programs::TValidityWindow> Windows;
  // Per DefinizioneSensori entry: digital or not, and its kind's priority.
  std::span<const cache::TProgramSensor> Sensors;
  // The value of a reference curve at the controller's time; none for a
  // curve that does not exist or is not set.
  std::function<std::optional<int>(int curve)> ReferenceCurve;
  // The controller's date and time, one reading for the whole evaluation.
  TDateTime ControllerClock = 0;
  // Time conditions, waits on digital inputs and dimmer and alarm actions
  // come with firmware above 7.00; validity windows go with them.
  bool FirmwareAbove700 = false;
  std::int64_t Now = 0;  // the poll's tick
};

// A manual dose a programme gives now: Millilitres on pump Pump of the
// DefinizionePompe entry PumpUnit, for dosing row Row.
struct TComplexDose {
  int Row = 0;
  int PumpUnit = 0;
  int Pump = 0;
  int Millilitres = 0;
  friend bool operator==(const TComplexDose&, const TComplexDose&) = default;
};

// What an evaluation leaves for the data module besides the status cache:
// the doses to send, and whether a programme latched (the status changed).
struct TComplexOutcome {
  std::vector<TComplexDose> Doses;
  bool StatusChanged = false;
};

}  // namespace reefdesk::evaluation
