/*
 * Converts power unit programmes between stored fields, records and dialog forms. On the way in,
 * ReadFields gives an element's values, an Of function names them as a record, and a Load function
 * turns the record into a form, or into the default form when its outputs lie outside the unit's
 * range. On the way out, a Writes function turns a form into an ordered field list for
 * WriteFields; the timer, wave and tide versions return nullopt for a refused form, while blackout
 * forms have a separate acceptance check. Apart from the two functions that take a data item,
 * everything here is pure calculation.
 */
#include "outlet_records.h"

#include "data_dictionary.h"
#include "datamodel/data_item.h"
#include "output_reference.h"

namespace reefdesk::outputs {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

// These checks tie the enum positions to the data dictionary. Records are picked out of a plain
// vector by position, so a field moved in the dictionary stops the build instead of silently
// swapping values.
static_assert(fieldIndex(ItemId::ProgrammiOrari, "Uscita") == tfOutput);
static_assert(fieldIndex(ItemId::ProgrammiOrari, "IstanteInizio") == tfStart);
static_assert(fieldIndex(ItemId::ProgrammiOrari, "IstanteFine") == tfEnd);
static_assert(fieldIndex(ItemId::ProgrammiOrari, "GiorniSettimanaON") == tfWeekdays);
static_assert(fieldIndex(ItemId::ProgrammiOrari, "TempoON") == tfOn);
static_assert(fieldIndex(ItemId::ProgrammiOrari, "TempoOFF") == tfOff);
static_assert(fieldIndex(ItemId::ProgrammiEffettoOnda, "Uscite1") == wfOutput1);
static_assert(fieldIndex(ItemId::ProgrammiEffettoOnda, "IstanteInizio") == wfStart);
static_assert(fieldIndex(ItemId::ProgrammiEffettoOnda, "IstanteFine") == wfEnd);
static_assert(fieldIndex(ItemId::ProgrammiEffettoOnda, "GiorniSettimana") == wfWeekdays);
static_assert(fieldIndex(ItemId::ProgrammiEffettoOnda, "TempoON1") == wfOn1);
static_assert(fieldIndex(ItemId::ProgrammiEffettoOnda, "TempoON2") == wfOn2);
static_assert(fieldIndex(ItemId::ProgrammiEffettoOnda, "TempoON3") == wfOn3);
static_assert(fieldIndex(ItemId::ProgrammiEffettoOnda, "Uscite2") == wfOutput2);
static_assert(fieldIndex(ItemId::ProgrammiEffettoOnda, "Uscite3") == wfOutput3);
static_assert(fieldIndex(ItemId::UsciteEffettoMarea, "UscitaCicliPari") == tdEven);
static_assert(fieldIndex(ItemId::UsciteEffettoMarea, "UscitaCicliDispari") == tdOdd);
// Blackout fields have no enum in this file; these three checks cover the literal field numbers
// used in BlackoutWrites.
static_assert(fieldIndex(ItemId::ProgrammiBlackOut, "Durata") == 0);
static_assert(fieldIndex(ItemId::ProgrammiBlackOut, "AttesaDopo") == 1);
static_assert(fieldIndex(ItemId::ProgrammiBlackOut, "Uscita") == 2);

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;

// A vector shorter than expected yields the missing value. Output fields pass kNoOutput for it,
// because the default 0 would name the first output.
int Field(const std::vector<int>& fields, int index, int missing = 0) {
  return index < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(index)]
                                                 : missing;
}

// A time in seconds with its seconds dropped, as an hours-and-minutes picker
// shows it.
int WholeMinutes(int seconds) { return seconds / kSecondsPerMinute * kSecondsPerMinute; }
// The same with its hours dropped, as a minutes-and-seconds picker shows it.
int WithinHour(int seconds) { return seconds % kSecondsPerHour; }

// A stored window of the day in seconds: whole day, or start and end.
struct TWindow {
  int Start = 0;
  int End = 0;
  bool WholeDay = false;
};

// Stored times count 2-second units: 15315 is 30630 s, shown as 30600 s or 08:30. The pair 0 and
// 43200 means the whole day and must be tested before conversion; its start and end are then
// returned as 0.
TWindow LoadWindow(int startUnits, int endUnits) {
  if (startUnits == 0 && endUnits == kWholeDayUnits) return {0, 0, true};
  return {WholeMinutes(startUnits * 2), WholeMinutes(endUnits * 2), false};
}

// The window a form gives, in seconds: the whole day is 0 to 86400.
TWindow WindowOf(int start, int end, bool wholeDay) {
  // Whole day overrides whatever start and end the form holds. Halved for storage, 86400 becomes
  // the 43200 that LoadWindow recognises.
  return wholeDay ? TWindow{0, kSecondsPerDay, true} : TWindow{start, end, false};
}

}  // namespace

void WriteFields(TMsBaseData& item, int element, const TFieldWrites& writes) {
  for (const TFieldWrite& write : writes) item.SetVectorField(element, write.field, write.value);
}

std::vector<int> ReadFields(TMsBaseData& item, int element, int fieldCount) {
  std::vector<int> fields;
  for (int field = 0; field < fieldCount; ++field)
    fields.push_back(static_cast<int>(item.GetVectorField(element, field)));
  return fields;
}

// The values follow the member order of TTimerRecord, so reordering its members means reordering
// this list.
TTimerRecord TimerRecordOf(const std::vector<int>& fields) {
  return {Field(fields, tfOutput, kNoOutput), Field(fields, tfStart), Field(fields, tfEnd),
          Field(fields, tfWeekdays),          Field(fields, tfOn),    Field(fields, tfOff)};
}

// With 8 outputs, a stored 63 gives the default form. On and off times lose their odd seconds, so
// 95 s is shown as 60.
TTimerForm LoadTimerForm(const TTimerRecord& record, int outputCount) {
  if (record.Output >= outputCount) return {};
  const TWindow window = LoadWindow(record.Start, record.End);
  return {window.Start,
          window.End,
          window.WholeDay,
          WholeMinutes(record.On),
          WholeMinutes(record.Off),
          record.Weekdays & encodings::kEveryDay};
}

// The window and the masked weekdays are worked out before the tests. A whole-day form thus passes
// the start and end test even with both at 0, and bits outside the seven days do not count as a
// chosen day. Exactly 36000 s is still accepted.
std::optional<TFieldWrites> TimerWrites(const TTimerForm& form, int output) {
  const TWindow window = WindowOf(form.Start, form.End, form.WholeDay);
  const int weekdays = form.Weekdays & encodings::kEveryDay;
  if (window.Start == window.End || weekdays == 0 || form.On > kMaxTimerSeconds ||
      form.Off > kMaxTimerSeconds)
    return std::nullopt;
  // List order is sending order: the weekdays go last although their field number is lower than
  // those of the on and off times.
  return TFieldWrites{{tfOutput, output}, {tfStart, window.Start / 2}, {tfEnd, window.End / 2},
                      {tfOn, form.On},    {tfOff, form.Off},           {tfWeekdays, weekdays}};
}

TWaveRecord WaveRecordOf(const std::vector<int>& fields) {
  return {Field(fields, wfOutput1, kNoOutput),
          Field(fields, wfStart),
          Field(fields, wfEnd),
          Field(fields, wfWeekdays),
          Field(fields, wfOn1),
          Field(fields, wfOn2),
          Field(fields, wfOn3),
          Field(fields, wfOutput2, kNoOutput),
          Field(fields, wfOutput3, kNoOutput)};
}

bool WaveInUse(const TWaveRecord& record, int outputCount) { return record.Output1 < outputCount; }

// Not the negation of WaveInUse: with 8 outputs, 7 is in use and 63 is free, while 8 is neither.
bool WaveFree(const TWaveRecord& record, int outputCount) { return record.Output1 > outputCount; }

// With 8 outputs, a stored 3 becomes item 4, and 63 becomes item 0, none.
int OutputItem(int stored, int outputCount) {
  const int output = OutputOfField(stored);
  return output < outputCount ? output + 1 : 0;
}

// The special value is tested first, since 62 would otherwise fall out of range and show as none.
// Outputs sit one item further down than in the other combos: a stored 3 becomes item 5.
int SecondWaveOutputItem(int stored, int outputCount) {
  if (stored == kWaveSpecialOutput) return 1;
  const int output = OutputOfField(stored);
  return output < outputCount ? output + 2 : 0;
}

// Item 4 gives back output 3; 0 or a negative index, as for a combo without a selection, stores
// kNoOutput.
int StoredOutputOfItem(int item) { return item <= 0 ? kNoOutput : item - 1; }

int StoredSecondWaveOutputOfItem(int item) {
  if (item <= 0) return kNoOutput;
  return item == 1 ? kWaveSpecialOutput : item - 2;
}

// On-times keep only their part within the hour, so a stored 3700 s is shown as 100 s.
TWaveForm LoadWaveForm(const TWaveRecord& record, int outputCount) {
  if (!WaveInUse(record, outputCount)) return {};
  const TWindow window = LoadWindow(record.Start, record.End);
  return {window.Start,
          window.End,
          window.WholeDay,
          OutputItem(record.Output1, outputCount),
          SecondWaveOutputItem(record.Output2, outputCount),
          OutputItem(record.Output3, outputCount),
          WithinHour(record.On1),
          WithinHour(record.On2),
          WithinHour(record.On3),
          record.Weekdays & encodings::kEveryDay};
}

// The second on-time is required even when no second output is chosen; the third may be 0.
std::optional<TFieldWrites> WaveWrites(const TWaveForm& form) {
  const TWindow window = WindowOf(form.Start, form.End, form.WholeDay);
  const int weekdays = form.Weekdays & encodings::kEveryDay;
  if (form.Item1 <= 0 || form.On1 == 0 || form.On2 == 0 || window.Start == window.End ||
      weekdays == 0)
    return std::nullopt;
  return TFieldWrites{{wfStart, window.Start / 2},
                      {wfEnd, window.End / 2},
                      {wfOutput1, StoredOutputOfItem(form.Item1)},
                      {wfOn1, form.On1},
                      {wfOutput2, StoredSecondWaveOutputOfItem(form.Item2)},
                      {wfOn2, form.On2},
                      {wfOutput3, StoredOutputOfItem(form.Item3)},
                      {wfOn3, form.On3},
                      {wfWeekdays, weekdays}};
}

TTideRecord TideRecordOf(const std::vector<int>& fields) {
  return {Field(fields, tdEven, kNoOutput), Field(fields, tdOdd, kNoOutput)};
}

bool TideInUse(const TTideRecord& record, int outputCount) {
  return record.Even < outputCount || record.Odd < outputCount;
}

// Both outputs must lie above the count, whereas one valid output is enough for TideInUse.
bool TideFree(const TTideRecord& record, int outputCount) {
  return record.Even > outputCount && record.Odd > outputCount;
}

TTideForm LoadTideForm(const TTideRecord& record, int outputCount) {
  if (!TideInUse(record, outputCount)) return {};
  return {OutputItem(record.Even, outputCount), OutputItem(record.Odd, outputCount)};
}

// One chosen output is enough; the other is then stored as kNoOutput.
std::optional<TFieldWrites> TideWrites(const TTideForm& form) {
  if (form.Item1 <= 0 && form.Item2 <= 0) return std::nullopt;
  return TFieldWrites{{tdEven, StoredOutputOfItem(form.Item1)},
                      {tdOdd, StoredOutputOfItem(form.Item2)}};
}

// Times are checked for mode 1 alone. A duration of 0 passes there, a wait of 0 does not, and
// 21600 s is the highest value allowed for both.
bool BlackoutFormAccepted(const TBlackoutForm& form) {
  if (form.Mode != 1) return true;
  return form.Wait != 0 && form.Duration <= kMaxBlackoutSeconds && form.Wait <= kMaxBlackoutSeconds;
}

// The mask keeps 15 bits, at most 32767, so an accepted duration of up to 21600 s passes
// unchanged. Mode is not looked at here; the caller has to act on it.
TFieldWrites BlackoutWrites(const TBlackoutForm& form, int unitEntry, int output) {
  return {{0, form.Duration & 0x7FFF},
          {1, form.Wait},
          {2, encodings::MakeOutputReference(unitEntry, output)}};
}

}  // namespace reefdesk::outputs
