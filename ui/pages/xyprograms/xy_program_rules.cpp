/*
 * Turns what the programme editors hold into the numbers the controller's tables store, and back,
 * without touching a table or a control. The programme word, the selector objects, the compare
 * value and the day count each have functions for both directions, which must stay in step.
 * StoreTimeCondition and CheckXYSave are the checks: they test in a fixed order and give the
 * number of the first text that refuses, 0 meaning go ahead. No state is kept between calls.
 */
#include "xy_program_rules.h"

#include <algorithm>
#include <set>

#include "date_time_serial.h"

namespace reefdesk::xyprograms {

namespace {

constexpr int kValueMask = 0x0FFF;
constexpr int kUnitShift = 14;
constexpr int kUnitLimit = 3;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;

constexpr int kStartEqualsEndText = 646;
constexpr int kDateBeforeControllerText = 447;
constexpr int kWeeklyWithoutDayText = 448;
constexpr int kLongerThanPeriodText = 999;

constexpr int kNoConditionText = 647;
constexpr int kNoActionText = 648;
constexpr int kNoRowsText = 642;
constexpr int kNoCurveRowsText = 268;

bool HasBit(int object, std::uint32_t bit) {
  return (static_cast<std::uint32_t>(object) & bit) != 0;
}

int UnitOf(int object, std::uint32_t bit) {
  return static_cast<int>(static_cast<std::uint32_t>(object) & ~bit);
}

// The period's whole hours; a period whose end is not after its start runs
// past midnight.
int PeriodHours(int startUnits, int endUnits) {
  // From 22:00 to 06:00 the units are 39600 and 10800, a difference of -57600 s; the added day
  // makes it 28800 s, or 8 hours. The division drops a part hour, so 90 minutes count as 1.
  int seconds = (endUnits - startUnits) * 2;
  if (endUnits <= startUnits) seconds += kSecondsPerDay;
  return seconds / kSecondsPerHour;
}

}  // namespace

TProgramWord DecodeProgramWord(std::uint16_t word) {
  // 0x501E, for example, splits into the value 30 and the unit 1.
  const int value = word & kValueMask;
  if (value == 0) return {};
  return {true, value, word >> kUnitShift};
}

std::uint16_t EncodeProgramWord(const TProgramWord& word) {
  if (!word.MaxTimeOn) return 0;
  // The clamps keep value and unit inside their own bits. The largest word is 0xD3E7, so a
  // programme can't be taken for a free slot's 0xFFFF.
  const int value = std::clamp(word.Value, 1, kMaxTimeValueLimit);
  const int unit = std::clamp(word.Unit, 0, kUnitLimit);
  return static_cast<std::uint16_t>(kMaxTimeFlag | unit << kUnitShift | value);
}

TActionTarget DecodeActionObject(int object) {
  // Has to come first: -1 has every bit set and would otherwise pass for a dosing unit.
  if (object == kNotDefinedObject) return {};
  if (HasBit(object, kDosingBit)) return {TXYActionKind::Dosing, UnitOf(object, kDosingBit)};
  if (HasBit(object, kDimmerPumpBit))
    return {TXYActionKind::DimmerPump, UnitOf(object, kDimmerPumpBit)};
  if (HasBit(object, kDimmerLightBit))
    return {TXYActionKind::DimmerLight, UnitOf(object, kDimmerLightBit)};
  if (object == kAlarmObject) return {TXYActionKind::Alarm, -1};
  return {TXYActionKind::Outlet, object};
}

int ActionObject(const TActionTarget& target) {
  const auto withBit = [&](std::uint32_t bit) {
    return static_cast<int>(static_cast<std::uint32_t>(target.Unit) | bit);
  };
  switch (target.Kind) {
    case TXYActionKind::Outlet:
      return target.Unit;
    case TXYActionKind::Dosing:
      return withBit(kDosingBit);
    case TXYActionKind::DimmerPump:
      return withBit(kDimmerPumpBit);
    case TXYActionKind::DimmerLight:
      return withBit(kDimmerLightBit);
    case TXYActionKind::Alarm:
      return kAlarmObject;
    case TXYActionKind::None:
      break;
  }
  return kNotDefinedObject;
}

int ConditionCompare(bool curve, bool analog, int comparisonItem) {
  // Item 2 on a curve gives 0x80 | 3 = 0x83, which ComparisonItem turns back into 2. The + 1 keeps
  // item 0 apart from a digital sensor, which stores no comparison.
  return (curve ? kCurveFlag : 0) | (analog ? (std::max(comparisonItem, 0) + 1) : 0);
}

int ComparisonItem(int compare) { return std::max((compare & kComparisonMask) - 1, 0); }

int CappedByte(int value) { return std::clamp(value, 0, kByteLimit); }

int DigitalMinTime(int seconds) { return CappedByte(seconds) | kMinTimeFlag; }

TTimeConditionResult StoreTimeCondition(const TTimeConditionInput& input, int controllerDate) {
  TTimeConditionResult result;
  TTimeCondition& row = result.Row;
  // The times are compared after halving, so 10 s and 11 s both become 5 and are refused as equal.
  // A whole day skips the test and keeps the row's defaults, 0 to 43200.
  if (!input.AllDay) {
    row.Start = input.StartSeconds / 2;
    row.End = input.EndSeconds / 2;
    if (row.Start == row.End) return {kStartEqualsEndText, {}, 0};
  }
  if (input.Date < controllerDate) return {kDateBeforeControllerText, {}, 0};
  row.Date = input.Date;
  encodings::TRepetition repetition = input.Repetition;
  using encodings::TRepetitionKind;
  if (repetition.Kind == TRepetitionKind::Weekly &&
      (repetition.WeekDays & encodings::TRepetitionWord::kWeekDayMask) == 0)
    return {kWeeklyWithoutDayText, {}, 0};
  if (repetition.Kind == TRepetitionKind::Repeating) {
    // Clamped before the period test, so the count that is tested is also the one stored. Only an
    // hourly repetition is measured against the period.
    repetition.Period.Count =
        encodings::TRepetitionWord::ClampCount(repetition.Period.Count, repetition.Period.Unit);
    if (repetition.Period.Unit == encodings::TRepetitionUnit::Hours &&
        PeriodHours(row.Start, row.End) < repetition.Period.Count)
      return {kLongerThanPeriodText, {}, 0};
    result.StoredCount = repetition.Period.Count;
  }
  row.Repetition = encodings::TRepetitionWord::Encode(repetition);
  return result;
}

int DayCount(const QDate& date) {
  return static_cast<int>(ToDateTimeSerial(QDateTime(date, QTime(0, 0), Qt::UTC)));
}

std::optional<QDate> DayCountDate(int days) {
  if (days <= 0) return std::nullopt;
  const std::optional<TDateAndTime> parts = FromDateTimeSerial(days);
  if (!parts) return std::nullopt;
  return parts->Date;
}

int CheckXYSave(const TXYSaveCounts& counts, const TXYSaveRoom& room) {
  if (counts.Conditions == 0) return kNoConditionText;
  if (counts.Outlets + counts.Dosing + counts.DimmerPumps + counts.DimmerLights == 0)
    return kNoActionText;
  if (room.RelationRows < counts.Conditions || room.OutletRows < counts.Outlets) return kNoRowsText;
  if (room.DosingRows && *room.DosingRows < counts.Dosing) return kNoRowsText;
  if (const auto& dimmer = room.Dimmer) {
    // Each model's count holds the free rows once; together they may use
    // them only once.
    const int together = dimmer->PumpRows + dimmer->LightRows - dimmer->FreeRows;
    // With 1 pump row of its own, no light row and 2 free rows, the counts are 3 and 2, and
    // together 3 + 2 - 2 = 3. Two pumps and two lights fit singly but need 4 rows, so they are
    // refused.
    if (dimmer->PumpRows < counts.DimmerPumps || dimmer->LightRows < counts.DimmerLights ||
        together < counts.DimmerPumps + counts.DimmerLights)
      return kNoRowsText;
  }
  if (room.CurveRows < counts.CurveConditions) return kNoCurveRowsText;
  return 0;
}

int CurveRoom(const std::vector<bool>& freeRows, std::span<const int> ownRows) {
  const int rows = static_cast<int>(freeRows.size());
  // A set, so that a row counts once even if it is both free and the programme's own, or named by
  // two conditions. Free rows 1 and 3 with own rows 3, 0 and -1 give 3.
  std::set<int> usable;
  for (int row = 0; row < rows; ++row)
    if (freeRows[static_cast<std::size_t>(row)]) usable.insert(row);
  for (const int row : ownRows)
    if (row >= 0 && row < rows) usable.insert(row);
  return static_cast<int>(usable.size());
}

}  // namespace reefdesk::xyprograms
