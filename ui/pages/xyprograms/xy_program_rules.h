// The rules of the complex-programme page worked out from the controller's
// values alone: the programme word with its maximum activation time, the
// objects the condition and action selectors carry, the bytes of condition
// and action rows, and the checks a save makes before it writes anything.
#pragma once

#include <QDate>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "repetition_word.h"

namespace reefdesk::xyprograms {

// ---- Programme word (TempoProgrammiComplessi) -------------------------------
// 0xFFFF frees the slot; 0 is a programme without a maximum time; with bit 12
// the time is on: its value in bits 0-11 and its unit (seconds, minutes,
// hours, days) in bits 14-15.
inline constexpr std::uint16_t kFreeProgramWord = 0xFFFF;
inline constexpr int kMaxTimeFlag = 0x1000;
inline constexpr int kMaxTimeValueLimit = 999;  // the edit's range is 1..999
struct TProgramWord {
  bool MaxTimeOn = false;
  int Value = 0;
  int Unit = 0;  // ComboUnitaTempoMax's item
  friend bool operator==(const TProgramWord&, const TProgramWord&) = default;
};
// The time counts as set whenever bits 0-11 hold a value.
TProgramWord DecodeProgramWord(std::uint16_t word);
// 0 without the time; the value kept to 1..999, the unit to 0..3.
std::uint16_t EncodeProgramWord(const TProgramWord& word);

// ---- Selector objects ---------------------------------------------------------
// Item 0 of every selector (not defined) carries -1. A condition item carries
// its sensor's entry; an action item its unit's entry with the kind's bit.
inline constexpr int kNotDefinedObject = -1;
inline constexpr int kAlarmObject = 254;
inline constexpr std::uint32_t kDosingBit = 0x80000000u;
inline constexpr std::uint32_t kDimmerPumpBit = 0x8000000u;
inline constexpr std::uint32_t kDimmerLightBit = 0x800000u;

// The action kinds, in the order of the action editor's pages.
enum class TXYActionKind : int {
  None = 0,
  Outlet = 1,
  Dosing = 2,
  DimmerPump = 3,
  DimmerLight = 4,
  Alarm = 5,
};
struct TActionTarget {
  TXYActionKind Kind = TXYActionKind::None;
  int Unit = -1;  // the entry in the kind's table; -1 for none and the alarm
  friend bool operator==(const TActionTarget&, const TActionTarget&) = default;
};
// Tested in this order: not defined, the sign bit, bit 27, bit 23, the alarm,
// otherwise an outlet's power unit.
TActionTarget DecodeActionObject(int object);
int ActionObject(const TActionTarget& target);

// ---- Condition rows (RelazioniProgrammiComplessi) ------------------------------
// IndiceSensore of a time condition.
inline constexpr int kTimeConditionSensor = 254;
inline constexpr int kCurveFlag = 0x80;
inline constexpr int kComparisonMask = 0x7F;
// IsteresiMinTempo with bit 15: a minimum time in seconds in bits 0-14.
inline constexpr int kMinTimeFlag = 0x8000;
inline constexpr int kByteLimit = 255;  // the minimum time and wait stored

// Condizione of a sensor condition: the curve flag, and for an analog sensor
// the comparison (its item) + 1.
int ConditionCompare(bool curve, bool analog, int comparisonItem);
constexpr bool FollowsCurve(int compare) { return (compare & kCurveFlag) != 0; }
// The comparison item a stored Condizione selects; 0 when it names none.
int ComparisonItem(int compare);
// A digital sensor's minimum time, capped at 255 s, with its flag.
int DigitalMinTime(int seconds);
constexpr bool IsMinTime(int hysteresis) { return (hysteresis & kMinTimeFlag) != 0; }
constexpr int MinTimeSeconds(int hysteresis) { return hysteresis & (kMinTimeFlag - 1); }
int CappedByte(int value);

// A time condition as fields 6-9 hold it: start and end in 2-second units of
// the day, the start date as a day count from 1899-12-30, the repetition.
inline constexpr int kWholeDayEnd = 43200;
struct TTimeCondition {
  int Start = 0;
  int End = kWholeDayEnd;
  int Date = 0;
  std::uint16_t Repetition = 0;
  friend bool operator==(const TTimeCondition&, const TTimeCondition&) = default;
};
// Whether a stored period is the whole day (0 to 24:00).
constexpr bool IsWholeDay(const TTimeCondition& condition) {
  return condition.Start == 0 && condition.End == kWholeDayEnd;
}

// What a time editor holds when the programme is saved.
struct TTimeConditionInput {
  bool AllDay = false;
  int StartSeconds = 0;  // the pickers' times of day
  int EndSeconds = 0;
  int Date = 0;  // the date picker's day count
  encodings::TRepetition Repetition;
};
struct TTimeConditionResult {
  int RefusalText = 0;  // 0 when stored
  TTimeCondition Row;
  int StoredCount = 0;  // the count a repeating condition stores
};
// The row a time editor stores, or the text that refuses it: 646 start equal
// to end, 447 a date before the controller's, 448 weekly without a day, 999
// an hourly repetition longer than the period. A repeating count is kept
// between 1 and what the word holds.
TTimeConditionResult StoreTimeCondition(const TTimeConditionInput& input, int controllerDate);

// The start date as a day count from 1899-12-30, and back; a count of 0 or
// one that is no date gives none (the editor then shows the controller's).
int DayCount(const QDate& date);
std::optional<QDate> DayCountDate(int days);

// ---- Action rows ------------------------------------------------------------------
// UsciteProgrammiComplessi: IndiceCiabatta (254 for the alarm) and StatoUscita
// (outlet in bits 0-6, switching on in bit 7; the alarm's choice).
inline constexpr int kAlarmUnit = 254;
inline constexpr int kSwitchOnFlag = 0x80;
inline constexpr int kOutletMask = 0x7F;
constexpr int OutletState(int outlet, bool on) {
  return (outlet & kOutletMask) | (on ? kSwitchOnFlag : 0);
}
constexpr int StateOutlet(int state) { return state & kOutletMask; }
constexpr bool StateSwitchesOn(int state) { return (state & kSwitchOnFlag) != 0; }

// ---- Saving -------------------------------------------------------------------------
// What the editors define, counted as a save counts them.
struct TXYSaveCounts {
  int Conditions = 0;       // C
  int CurveConditions = 0;  // K
  int Outlets = 0;          // O: outlet and alarm actions
  int Dosing = 0;           // D
  int DimmerPumps = 0;      // M
  int DimmerLights = 0;     // L
};
// The room the tables leave the programme: the rows each table could give it
// (its own and the free ones), none for a table the controller lacks; the
// dimmer table's free rows, which both models share; the curve rows free or
// the programme's own.
struct TXYSaveRoom {
  int RelationRows = 0;
  int OutletRows = 0;
  std::optional<int> DosingRows;
  // The dimmer table, when the layout has it.
  struct TDimmerRoom {
    int PumpRows = 0;   // own model-7 rows and the free ones
    int LightRows = 0;  // own model-5 rows and the free ones
    int FreeRows = 0;
  };
  std::optional<TDimmerRoom> Dimmer;
  int CurveRows = 0;
};
// 0 when the save may write; otherwise the refusing text: 647 no condition,
// 648 no action, 642 too few rows (the two dimmer models together may not
// take more than the free rows and the programme's own rows of both), 268 too
// few curve rows.
int CheckXYSave(const TXYSaveCounts& counts, const TXYSaveRoom& room);
// The curve rows a save may use: the free rows and the programme's own
// distinct rows, given by whether each row is free.
int CurveRoom(const std::vector<bool>& freeRows, std::span<const int> ownRows);

}  // namespace reefdesk::xyprograms
