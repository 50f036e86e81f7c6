// The rules of the dimmable-light pages that need no screen: the items of the
// channel and moon mode choices and what each shows and writes, the module
// mode and programme type, the up-down step, the times of the simple
// programmes in 2-second units, and the store of the last levels entered.
#pragma once

#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>
#include <vector>

namespace reefdesk::light_rules {

// At most six channels, two moons and three module panels per page.
inline constexpr int kChannels = 6;
inline constexpr int kMoons = 2;
inline constexpr int kPanels = 3;
inline constexpr int kLowestLevel = 0;
inline constexpr int kHighestLevel = 100;
inline constexpr int kAutomaticLevel = 255;
inline constexpr int kManualMode = 100;

// An item of a mode choice: the object it carries and its text number.
struct TModeItem {
  int Object;
  int Text;
  bool operator==(const TModeItem&) const = default;
};

// ---- Light channels ---------------------------------------------------------

namespace channel {
inline constexpr int kFull = 0;       // dimmable: 100
inline constexpr int kOff = 1;        // dimmable: 0
inline constexpr int kMinimum = 2;    // dimmable: 1
inline constexpr int kSwitchOn = 3;   // on/off: 100
inline constexpr int kSwitchOff = 4;  // on/off: 0
inline constexpr int kFixed = 5;      // dimmable: the level entered
inline constexpr int kAutomatic = 7;  // the module's programmes
}  // namespace channel

// The items of a channel's mode choice, in order.
std::vector<TModeItem> ChannelModeItems(bool onOff);
// The item a channel shows for its manual level and mode.
int ChannelModeOf(int level, int mode, bool onOff);

// What the level edit of a channel or moon shows in a mode.
struct TLevelEdit {
  int Value = 0;
  bool Enabled = false;
  bool Visible = true;
  int Maximum = kHighestLevel;
  bool operator==(const TLevelEdit&) const = default;
};
// The channel's edit in mode object; manualLevel and manualMode are the
// channel's manual level, remembered the last level entered for it (a
// remembered value above 100 shows as 100).
TLevelEdit ChannelLevelEdit(int object, int manualLevel, int manualMode, int remembered);

// ---- Moons ------------------------------------------------------------------

namespace moon {
inline constexpr int kOn = 0;         // 100
inline constexpr int kOff = 1;        // 0
inline constexpr int kFixed = 5;      // the level entered
inline constexpr int kTimed = 6;      // a level within a time window
inline constexpr int kAutomatic = 7;  // the module's own
inline constexpr int kMissing = 8;    // the moon cannot be driven
}  // namespace moon

std::vector<TModeItem> MoonModeItems();
// The item of a moon that can be driven, from its manual level and mode and
// the level of its timed window (-1 none).
int MoonModeOf(int level, int mode, int timedLevel);
// The moon's edit in mode object, and whether the window pickers show.
struct TMoonEdit {
  TLevelEdit Edit;
  bool WindowShown = false;
  bool operator==(const TMoonEdit&) const = default;
};
TMoonEdit MoonLevelEdit(int object, int manualLevel, int manualMode, int timedLevel);
// What Enter writes for a moon in mode object with level: the manual moon
// level, and the level of the timed window (-1 none; the window's times go
// with it in timed mode).
struct TMoonWrite {
  int Manual;
  int Timed;
  bool operator==(const TMoonWrite&) const = default;
};
TMoonWrite MoonWriteFor(int object, int level);

// ---- Levels typed and stepped -----------------------------------------------

// The level of an edit's text within the edit's limits; none when the text
// is no whole number.
std::optional<int> LevelOfText(const QString& text, int minimum, int maximum);
// The level an up-down step leaves in its edit: the new position when the
// change lies within the edit's limits, otherwise the edit's own level.
std::optional<int> SteppedLevel(int newPosition, int minimum, int maximum, const QString& editText);

// ---- Module mode and programme type ------------------------------------------

inline constexpr int kModeNone = 2;
inline constexpr int kModeFour = 4;
inline constexpr int kModeEight = 8;
inline constexpr int kComplexPrograms = 0;
inline constexpr int kSimplePrograms = 1;

std::vector<TModeItem> ModuleModeItems();
std::vector<TModeItem> ProgramTypeItems();
// The item the module mode choice shows for the unit flags; none for 0,
// whose choice holds text 986 alone.
std::optional<int> ModuleModeOf(int unitFlags);
// The mode byte of command 139 for a module mode item.
int ModeByte(int object);
// StatoProgramma bit 0: the module runs simple programmes.
inline bool RunsSimplePrograms(int state) { return (state & 1) != 0; }
// The writes of StatoProgramma and the pauses (ms) after each that move a
// module to simple programmes: 4, 1, 1 with bit 1 set, 1.
struct TProgramStep {
  int Value;
  int PauseMs;
  bool operator==(const TProgramStep&) const = default;
};
std::vector<TProgramStep> ToSimplePrograms();

// ---- Times in 2-second units -------------------------------------------------

// hours = v x 2 / 3600, minutes = (v x 2 mod 3600) / 60, seconds 0.
QTime TimeOfUnits(int units);
int UnitsOfTime(const QTime& time);
// The shortest dawn and dusk: 30 minutes.
inline constexpr int kShortestTwilight = 900;
bool IsTwilightLongEnough(int units);

// ---- The last levels entered --------------------------------------------------

// One byte per channel of every module row (row x 6 + channel), 0 at start.
// The same bytes keep a module's levels while the legacy demo runs.
class TLightManualLevels {
 public:
  explicit TLightManualLevels(int rows = 0) : FBytes(static_cast<std::size_t>(rows * kChannels)) {}
  // Grows to hold rows module rows; what it holds stays.
  void Reserve(int rows);
  int Rows() const { return static_cast<int>(FBytes.size()) / kChannels; }
  // The byte of a row's channel; none outside the store.
  std::optional<int> Get(int row, int channel) const;
  // False (nothing kept) outside the store.
  bool Set(int row, int channel, int level);

 private:
  std::optional<std::size_t> Index(int row, int channel) const;
  std::vector<std::uint8_t> FBytes;
};

// The outputs of a module that the demo saves in its six bytes: channels
// first, then moons, at most six in all; an output that finds no byte is
// neither saved nor changed.
struct TDemoOutput {
  bool Moon;
  int Index;  // the channel or moon
  int Slot;   // the byte of the row, 0..5
  bool operator==(const TDemoOutput&) const = default;
};
std::vector<TDemoOutput> DemoOutputs(int channels, int moons);

}  // namespace reefdesk::light_rules
