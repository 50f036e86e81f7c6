/*
 * Turns day windows into time condition rows. For each programme the conversion passes over free
 * slots and whole-day windows, looks for a row with the same times, and otherwise inserts one and
 * fills it through the numbered fields of SetRelationField. Nothing is rolled back when an insert
 * fails.
 */
#include "validity_windows.h"

#include <algorithm>

namespace reefdesk::programs {

namespace {

constexpr int kTimeConditionSensorField = 1;
constexpr int kStartNumber = 6;
constexpr int kEndNumber = 7;
constexpr int kDateNumber = 8;
constexpr int kRepeatNumber = 9;

bool HasTimeCondition(TProgramRowTable& relations, TComplexProgramRows& rows, int program,
                      const TValidityWindow& window) {
  for (int row = 0; row < relations.Rows(); ++row) {
    if (!rows.Belongs(row, program)) continue;
    TTableRelationRow condition(relations, row);
    // Numbers 6 and 7 read as 0 to 65535, hence the masks on the window; date and repetition are
    // not compared.
    if (GetRelationField(condition, kTimeConditionSensorField) == kTimeCondition &&
        GetRelationField(condition, kStartNumber) == (window.Start & 0xFFFF) &&
        GetRelationField(condition, kEndNumber) == (window.End & 0xFFFF)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<TValidityWindow> WholeDayWindows(long long count, int programs) {
  // With 8 programmes, a count of 12 gives 8 and -1 gives 0.
  const long long kept = std::clamp<long long>(count, 0, std::max(programs, 0));
  return std::vector<TValidityWindow>(static_cast<std::size_t>(kept));
}

bool ConvertValidityWindows(TProgramRowTable& relations, std::span<const int> programSlots,
                            std::span<const TValidityWindow> windows, int date) {
  const int programs = static_cast<int>(programSlots.size());
  const std::size_t timed = std::min(programSlots.size(), windows.size());
  for (std::size_t program = 0; program < timed; ++program) {
    const TValidityWindow& window = windows[program];
    if (programSlots[program] == kFreeProgramSlot || window == TValidityWindow{}) continue;
    TComplexProgramRows rows(relations, programs, {});
    const int p = static_cast<int>(program);
    if (HasTimeCondition(relations, rows, p, window)) continue;
    if (rows.Count(p) < 1) return false;
    const int row = rows.Insert(p, 1, true);
    if (row < 0) return false;
    TTableRelationRow condition(relations, row);
    SetRelationField(condition, kTimeConditionSensorField, kTimeCondition);
    // A start of 10800 (06:00) is 0x2A30: 0x2A goes to rfCompare, 0x30 to the high byte of
    // rfReference.
    SetRelationField(condition, kStartNumber, window.Start);
    SetRelationField(condition, kEndNumber, window.End);
    SetRelationField(condition, kDateNumber, date);
    SetRelationField(condition, kRepeatNumber, kWeeklyEveryDay);
  }
  return true;
}

}  // namespace reefdesk::programs
