// The power units' own programme tables as their editors see them: timer
// programmes (ProgrammiOrari), wave effects (ProgrammiEffettoOnda) and tide
// effects (UsciteEffettoMarea). Each record is kept as stored; the forms are
// what a dialog shows (times in seconds, combo items) and turn back into the
// field writes of one element, in the order the unit expects them.
#pragma once

#include <optional>
#include <vector>

#include "datamodel/data_item.h"
#include "week_days.h"

namespace reefdesk::outputs {

// The output field of a free entry; 62 is the wave's special second output.
inline constexpr int kNoOutput = 63;
inline constexpr int kWaveSpecialOutput = 62;
inline constexpr int kSecondsPerDay = 86400;
// 2-second units of the day hold 24:00 as 43200.
inline constexpr int kWholeDayUnits = kSecondsPerDay / 2;
inline constexpr int kMaxTimerSeconds = 36000;

// One field of an element and the value written to it.
struct TFieldWrite {
  int field = 0;
  int value = 0;
  friend bool operator==(const TFieldWrite&, const TFieldWrite&) = default;
};
using TFieldWrites = std::vector<TFieldWrite>;

// Writes the fields of one element in order, each write sending the element.
void WriteFields(TMsBaseData& item, int element, const TFieldWrites& writes);
// The fields of one element as whole numbers, in field order.
std::vector<int> ReadFields(TMsBaseData& item, int element, int fieldCount);

// The output of an output field: its low 6 bits.
constexpr int OutputOfField(int stored) { return stored & 0x3F; }

// ---- Timer programmes ---------------------------------------------------
enum TTimerField : int { tfOutput, tfStart, tfEnd, tfWeekdays, tfOn, tfOff, tfTimerFieldCount };

struct TTimerRecord {
  int Output = kNoOutput;
  int Start = 0;  // 2-second units
  int End = 0;
  int Weekdays = 0;
  int On = 0;  // seconds
  int Off = 0;
};
TTimerRecord TimerRecordOf(const std::vector<int>& fields);

// The timer dialog's values: times of day and on/off times in seconds.
struct TTimerForm {
  int Start = 0;
  int End = 0;
  bool WholeDay = false;
  int On = 0;
  int Off = 0;
  int Weekdays = encodings::kEveryDay;
};
// An entry in use shows its values (seconds dropped); another the defaults.
TTimerForm LoadTimerForm(const TTimerRecord& record, int outputCount);
// The writes of an accepted programme for output; none when the form is
// refused (start equal to end, no weekday, on or off above 10 hours).
std::optional<TFieldWrites> TimerWrites(const TTimerForm& form, int output);

// ---- Wave effects -------------------------------------------------------
enum TWaveField : int {
  wfOutput1,
  wfStart,
  wfEnd,
  wfWeekdays,
  wfOn1,
  wfOn2,
  wfOn3,
  wfOutput2,
  wfOutput3,
  wfWaveFieldCount
};

struct TWaveRecord {
  int Output1 = kNoOutput;
  int Start = 0;
  int End = 0;
  int Weekdays = 0;
  int On1 = 0;
  int On2 = 0;
  int On3 = 0;
  int Output2 = kNoOutput;
  int Output3 = kNoOutput;
};
TWaveRecord WaveRecordOf(const std::vector<int>& fields);
bool WaveInUse(const TWaveRecord& record, int outputCount);
bool WaveFree(const TWaveRecord& record, int outputCount);

// The wave dialog's values; the combo items: 0 none, then the outputs (the
// second combo has the special choice at 1 and the outputs from 2).
struct TWaveForm {
  int Start = 0;
  int End = 0;
  bool WholeDay = false;
  int Item1 = 0;
  int Item2 = 0;
  int Item3 = 0;
  int On1 = 0;  // seconds
  int On2 = 0;
  int On3 = 0;
  int Weekdays = encodings::kEveryDay;
};
// Combo item of a stored output field, and back.
int OutputItem(int stored, int outputCount);
int SecondWaveOutputItem(int stored, int outputCount);
int StoredOutputOfItem(int item);
int StoredSecondWaveOutputOfItem(int item);
TWaveForm LoadWaveForm(const TWaveRecord& record, int outputCount);
// None when refused: no first output, first or second on-time zero, start
// equal to end, no weekday.
std::optional<TFieldWrites> WaveWrites(const TWaveForm& form);

// ---- Tide effects -------------------------------------------------------
enum TTideField : int { tdEven, tdOdd, tdTideFieldCount };

struct TTideRecord {
  int Even = kNoOutput;
  int Odd = kNoOutput;
};
TTideRecord TideRecordOf(const std::vector<int>& fields);
// A tide runs when either of its outputs is one of the unit's, so one stored
// with its odd-cycle output alone is listed too.
bool TideInUse(const TTideRecord& record, int outputCount);
bool TideFree(const TTideRecord& record, int outputCount);

struct TTideForm {
  int Item1 = 0;  // even cycles
  int Item2 = 0;  // odd cycles
};
TTideForm LoadTideForm(const TTideRecord& record, int outputCount);
// None when neither combo names an output.
std::optional<TFieldWrites> TideWrites(const TTideForm& form);

// ---- Blackout programmes ------------------------------------------------
inline constexpr int kMaxBlackoutSeconds = 21600;

// The blackout dialog: mode 0 "No" (no programme), 1 "Si".
struct TBlackoutForm {
  int Mode = 0;
  int Duration = 0;  // seconds
  int Wait = 0;
};
// Mode "Si" needs a wait and neither time above 6 hours; "No" always passes.
bool BlackoutFormAccepted(const TBlackoutForm& form);
// Duration (15 bits), wait and output reference, in that order.
TFieldWrites BlackoutWrites(const TBlackoutForm& form, int unitEntry, int output);

}  // namespace reefdesk::outputs
