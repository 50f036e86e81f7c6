/*
 * Decides what a pump row and a programme's period show, working only from the values passed in.
 * ModeOfManualLevel turns a pump's report into an entry of the mode list, and PowerEditOfMode
 * turns such an entry into the state of the power edit. No state is kept between calls; the one
 * argument written back is the remembered power.
 */
#include "pump_row_rules.h"

namespace reefdesk::dimmerpumps {

namespace {

constexpr unsigned kSecondsPerDay = 86400;

QString HoursMinutes(unsigned seconds) {
  return QStringLiteral("%1:%2")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

TPumpMode ModeOfManualLevel(int level, int reportedMode, const TPowerLimits& limits) {
  if (reportedMode != kManualLevelMode) return pmPrograms;
  // The order of the tests matters where limits meet: with a minimum of 0, level 0 shows pmMin and
  // not pmOff. With limits 30 to 100, level 30 gives pmMin, 0 gives pmOff and 55 gives pmManual.
  if (level == limits.Max) return pmMax;
  if (level == limits.Min) return pmMin;
  if (level == 0) return pmOff;
  return pmManual;
}

TPowerEdit PowerEditOfMode(TPumpMode mode, const TPowerLimits& limits, int manualLevel,
                           int reportedMode, int& remembered) {
  TPowerEdit edit;
  edit.Maximum = limits.Max;
  switch (mode) {
    case pmMax:
      edit.Value = limits.Max;
      break;
    case pmMin:
      edit.Value = limits.Min;
      break;
    case pmOff:
      edit.Value = 0;
      break;
    case pmManual:
      edit.Enabled = true;
      if (reportedMode == kManualLevelMode && limits.Within(manualLevel)) {
        edit.Value = manualLevel;
      } else {
        if (!limits.Within(remembered)) remembered = kDefaultRemembered;
        edit.Value = remembered;
      }
      break;
    case pmPrograms:
    case pmNotPresent:
      edit.Maximum = kNoManualLevel;
      edit.Value = kNoManualLevel;
      edit.Visible = false;
      break;
  }
  return edit;
}

int UpDownResult(int value, bool up, int stepped, int lowest) {
  if (up && value < lowest) return lowest;
  if (!up && value <= lowest) return 0;
  return stepped;
}

TPowerStore PowerStoreOf(int value, int minimum, int maximum) {
  return {(value >= minimum && value <= maximum) || value == 0, value > minimum && value < maximum};
}

int NextProgramNumber(const std::vector<int>& used) {
  if (used.empty() || used.front() != 0) return 0;
  int expected = 0;
  for (const int program : used) {
    // Used numbers {0, 0, 1, 3} move expected to 1, 1 and 2; then 3 is above 2, so 2 is returned.
    // A repeated number sets expected to the same value again.
    if (program > expected) return expected;
    expected = program + 1;
  }
  return expected;
}

TPeriodTexts PeriodTexts(unsigned startUnits, unsigned endUnits) {
  unsigned start = startUnits * 2;
  const unsigned end = endUnits * 2;
  TPeriodTexts texts;
  // Tested before start is folded to 0 below, so a period that starts at 43200 units (86400
  // seconds) does not count as the whole day.
  texts.WholeDay = start == 0 && end == kSecondsPerDay;
  if (start == kSecondsPerDay) start = 0;
  texts.From = HoursMinutes(start);
  texts.To = end == 0 || end == kSecondsPerDay ? QStringLiteral("24:00") : HoursMinutes(end);
  return texts;
}

}  // namespace reefdesk::dimmerpumps
