// The rules of the dimmable-pump page's pump rows and programme tabs, free
// of widgets: which mode a pump's manual level shows, what the power edit
// holds in each mode, the up-down steps around the unit's lowest power, which
// powers are stored and remembered, the number a new programme takes and the
// texts of a programme's period.
#pragma once

#include <QString>
#include <vector>

namespace reefdesk::dimmerpumps {

// The entries of a pump's mode list, in the list's order; a pump that cannot
// be changed lists only pmNotPresent.
enum TPumpMode { pmMax = 0, pmMin = 1, pmOff = 2, pmManual = 3, pmPrograms = 4, pmNotPresent = 5 };

// The mode GetManualDimmerPump reports while a manual level is set.
inline constexpr int kManualLevelMode = 100;
// The level that clears the manual level: the pump follows its programmes.
inline constexpr int kNoManualLevel = 255;
// What a remembered power outside the limits becomes.
inline constexpr int kDefaultRemembered = 100;

// The unit's power limits (percent).
struct TPowerLimits {
  int Min = 0;
  int Max = 100;
  bool Within(int value) const { return value >= Min && value <= Max; }
};

// The mode a usable pump shows for what GetManualDimmerPump reports.
TPumpMode ModeOfManualLevel(int level, int reportedMode, const TPowerLimits& limits);

// The power edit of a row in a mode: its value and maximum, whether the user
// may type into it and whether it shows at all.
struct TPowerEdit {
  int Value = 0;
  int Maximum = 100;
  bool Enabled = false;
  bool Visible = true;
};
// remembered: the row's remembered power, set to kDefaultRemembered when it
// lies outside the limits and the manual mode needs it.
TPowerEdit PowerEditOfMode(TPumpMode mode, const TPowerLimits& limits, int manualLevel,
                           int reportedMode, int& remembered);

// The value an up-down step gives: up from below the lowest power jumps to
// it, down from it or below jumps to 0, any other step takes stepped.
int UpDownResult(int value, bool up, int stepped, int lowest);

// What typing value into an edit limited to minimum..maximum does: stored
// when it lies within the limits or is 0; remembered when strictly between.
struct TPowerStore {
  bool Store = false;
  bool Remember = false;
};
TPowerStore PowerStoreOf(int value, int minimum, int maximum);

// The lowest programme number not in use: used holds the programme numbers
// of the cache's used records in ascending order.
int NextProgramNumber(const std::vector<int>& used);

// A programme's period (2-second units) as the page shows it: "hh:mm" from
// and to, the end "24:00" at midnight, and whether it is the whole day.
struct TPeriodTexts {
  QString From;
  QString To;
  bool WholeDay = false;
};
TPeriodTexts PeriodTexts(unsigned startUnits, unsigned endUnits);

}  // namespace reefdesk::dimmerpumps
