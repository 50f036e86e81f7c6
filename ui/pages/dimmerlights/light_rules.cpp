/*
 * Turns the stored level and mode of a channel or moon into the item its mode choice shows, and a
 * chosen item into the state of its level edit. ChannelModeOf and MoonModeOf go from level to
 * item, ChannelLevelEdit and MoonLevelEdit from item to edit. Level 255 stands for automatic and
 * lies outside the 0 to 100 a user enters. The free functions keep no state; only
 * TLightManualLevels holds data between calls, and a row must exist there before Set keeps
 * anything for it.
 */
#include "light_rules.h"

#include <algorithm>

namespace reefdesk::light_rules {

namespace {

// Texts of the mode items.
constexpr int kTextAutomatic = 961;
constexpr int kTextFull = 392;
constexpr int kTextOff = 957;
constexpr int kTextFixed = 391;
constexpr int kTextMinimum = 393;
constexpr int kTextSwitchOff = 121;
constexpr int kTextSwitchOn = 120;
constexpr int kTextMoonAutomatic = 1076;
constexpr int kTextMoonOn = 1075;
constexpr int kTextMoonTimed = 355;
constexpr int kTextMoonOff = 1074;
constexpr int kTextModeNone = 730;
constexpr int kTextModeFour = 854;
constexpr int kTextModeEight = 1001;
constexpr int kTextComplex = 1013;
constexpr int kTextSimple = 1014;

constexpr int kMinimumLevel = 1;
constexpr int kNoTimedLevel = -1;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerUnit = 2;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;

// Both ends count as levels; the marks -1 (none) and 255 (automatic) fail the test.
bool IsLevel(int value) { return value >= kLowestLevel && value <= kHighestLevel; }

}  // namespace

std::vector<TModeItem> ChannelModeItems(bool onOff) {
  // On/off channels carry objects 4 and 3 instead of 1 and 0, so ChannelModeOf needs the same
  // onOff flag to return an object that is in this list.
  if (onOff) {
    return {{channel::kAutomatic, kTextAutomatic},
            {channel::kSwitchOff, kTextSwitchOff},
            {channel::kSwitchOn, kTextSwitchOn}};
  }
  return {{channel::kAutomatic, kTextAutomatic},
          {channel::kFull, kTextFull},
          {channel::kOff, kTextOff},
          {channel::kFixed, kTextFixed},
          {channel::kMinimum, kTextMinimum}};
}

// The mode is tested first because the level counts only in manual mode. In mode 100, level 1
// gives kMinimum on a dimmable channel but kSwitchOn on an on/off one, and level 40 gives kFixed
// or kSwitchOn.
int ChannelModeOf(int level, int mode, bool onOff) {
  if (mode != kManualMode) return channel::kAutomatic;
  if (level == 0) return onOff ? channel::kSwitchOff : channel::kOff;
  if (onOff) return channel::kSwitchOn;
  if (level == kHighestLevel) return channel::kFull;
  if (level == kMinimumLevel) return channel::kMinimum;
  return channel::kFixed;
}

TLevelEdit ChannelLevelEdit(int object, int manualLevel, int manualMode, int remembered) {
  TLevelEdit edit;
  switch (object) {
    case channel::kOff:
    case channel::kSwitchOff:
      edit.Value = kLowestLevel;
      break;
    case channel::kMinimum:
      edit.Value = kMinimumLevel;
      break;
    case channel::kFixed:
      edit.Enabled = true;
      // The manual level is taken only if the channel is in manual mode and the level is no more
      // than 100. Otherwise the remembered level steps in: an automatic channel with 40 remembered
      // shows 40, with 255 remembered 100.
      edit.Value = manualMode == kManualMode && manualLevel <= kHighestLevel
                       ? manualLevel
                       : std::min(remembered, kHighestLevel);
      break;
    case channel::kAutomatic:
      // The default maximum of 100 would not admit the value 255, so the limit rises with it.
      edit.Maximum = kAutomaticLevel;
      edit.Value = kAutomaticLevel;
      edit.Visible = false;
      break;
    case channel::kFull:
    case channel::kSwitchOn:
      edit.Value = kHighestLevel;
      break;
    default:
      break;
  }
  return edit;
}

std::vector<TModeItem> MoonModeItems() {
  return {{moon::kAutomatic, kTextMoonAutomatic},
          {moon::kOn, kTextMoonOn},
          {moon::kFixed, kTextFixed},
          {moon::kTimed, kTextMoonTimed},
          {moon::kOff, kTextMoonOff}};
}

// The timed level decides only outside manual mode: 30 gives kTimed, and so does 0, while -1 and
// 255 give kAutomatic.
int MoonModeOf(int level, int mode, int timedLevel) {
  if (mode == kManualMode) {
    if (level == kHighestLevel) return moon::kOn;
    return level == 0 ? moon::kOff : moon::kFixed;
  }
  return timedLevel == kNoTimedLevel || timedLevel > kHighestLevel ? moon::kAutomatic
                                                                   : moon::kTimed;
}

TMoonEdit MoonLevelEdit(int object, int manualLevel, int manualMode, int timedLevel) {
  TMoonEdit shown;
  TLevelEdit& edit = shown.Edit;
  switch (object) {
    case moon::kOn:
    // The on/off channel objects 3 and 4 share this switch because no moon object uses these
    // numbers.
    case channel::kSwitchOn:
      edit.Value = kHighestLevel;
      break;
    case moon::kOff:
    case channel::kSwitchOff:
      edit.Value = kLowestLevel;
      break;
    case moon::kFixed:
      edit.Enabled = true;
      // Moons have no remembered level to fall back on, so a moon not in manual mode starts at 0.
      edit.Value = manualMode == kManualMode ? manualLevel : kLowestLevel;
      break;
    case moon::kTimed:
      edit.Enabled = true;
      shown.WindowShown = true;
      edit.Value = IsLevel(timedLevel) ? timedLevel : kLowestLevel;
      break;
    default:
      edit.Maximum = kAutomaticLevel;
      edit.Value = kAutomaticLevel;
      edit.Visible = false;
      break;
  }
  return shown;
}

// Timed mode puts the level in the window and 255 in the manual value; the other modes do the
// reverse and mark the window as none. With level 30, kTimed gives {255, 30} and kFixed gives {30,
// -1}.
TMoonWrite MoonWriteFor(int object, int level) {
  if (object == moon::kTimed) return {kAutomaticLevel, level};
  return {level, kNoTimedLevel};
}

std::optional<int> LevelOfText(const QString& text, int minimum, int maximum) {
  bool number = false;
  const int value = text.trimmed().toInt(&number);
  if (!number) return std::nullopt;
  // A number outside the limits is pulled to the nearer one: 150 within 0 to 100 gives 100. The
  // inner max keeps the upper bound from falling below the lower, which std::clamp requires.
  return std::clamp(value, minimum, std::max(minimum, maximum));
}

std::optional<int> SteppedLevel(int newPosition, int minimum, int maximum,
                                const QString& editText) {
  // A step past a limit falls back on the text: position 101 with maximum 100 and text "100"
  // leaves 100.
  if (newPosition >= minimum && newPosition <= maximum) return newPosition;
  return LevelOfText(editText, minimum, maximum);
}

std::vector<TModeItem> ModuleModeItems() {
  return {{kModeNone, kTextModeNone}, {kModeFour, kTextModeFour}, {kModeEight, kTextModeEight}};
}

std::vector<TModeItem> ProgramTypeItems() {
  return {{kComplexPrograms, kTextComplex}, {kSimplePrograms, kTextSimple}};
}

std::optional<int> ModuleModeOf(int unitFlags) {
  if (unitFlags == 0) return std::nullopt;
  // Only the exact values 4 and 8 match; both bits together (12) show as kModeNone.
  if (unitFlags == kModeFour || unitFlags == kModeEight) return unitFlags;
  return kModeNone;
}

int ModeByte(int object) {
  if (object == kModeFour) return 1;
  return object == kModeEight ? 2 : 0;
}

std::vector<TProgramStep> ToSimplePrograms() {
  // Values 4, 1, 3, 1 in this order. The last leaves only bit 0 set, the bit RunsSimplePrograms
  // tests, and needs no pause as no write follows.
  return {{4, 1000}, {1, 100}, {1 | 2, 1000}, {1, 0}};
}

QTime TimeOfUnits(int units) {
  // Negative units count as midnight. 900 units are 1800 seconds and give 00:30; 901 give the
  // same, as odd seconds are dropped.
  const int seconds = std::max(units, 0) * kSecondsPerUnit;
  const int hours = seconds / kSecondsPerHour;
  // A time past the day (the units hold up to 36 hours) shows as the
  // day's last minute rather than as no time at all.
  if (hours > kLastHour) return {kLastHour, kLastMinute};
  return {hours, seconds % kSecondsPerHour / kSecondsPerMinute};
}

int UnitsOfTime(const QTime& time) {
  // The division rounds down: 06:30:05 is 23405 seconds and gives 11702 units.
  return (time.hour() * kSecondsPerHour + time.minute() * kSecondsPerMinute + time.second()) /
         kSecondsPerUnit;
}

bool IsTwilightLongEnough(int units) { return units >= kShortestTwilight; }

void TLightManualLevels::Reserve(int rows) {
  // The store never shrinks, and added rows start at 0.
  if (rows > Rows()) FBytes.resize(static_cast<std::size_t>(rows * kChannels));
}

std::optional<std::size_t> TLightManualLevels::Index(int row, int channel) const {
  // The channel needs its own check: channel 6 of row 0 would otherwise land on byte 6, which
  // belongs to channel 0 of row 1.
  if (row < 0 || channel < 0 || channel >= kChannels || row >= Rows()) return std::nullopt;
  return static_cast<std::size_t>(row * kChannels + channel);
}

std::optional<int> TLightManualLevels::Get(int row, int channel) const {
  const auto at = Index(row, channel);
  if (!at) return std::nullopt;
  return FBytes[*at];
}

bool TLightManualLevels::Set(int row, int channel, int level) {
  const auto at = Index(row, channel);
  if (!at) return false;
  // The limit is 255 rather than 100, so the automatic level can be kept too and the value still
  // fits its byte.
  FBytes[*at] = static_cast<std::uint8_t>(std::clamp(level, 0, kAutomaticLevel));
  return true;
}

std::vector<TDemoOutput> DemoOutputs(int channels, int moons) {
  std::vector<TDemoOutput> outputs;
  for (int c = 0; c < std::clamp(channels, 0, kChannels); ++c)
    outputs.push_back({false, c, static_cast<int>(outputs.size())});
  // Moons take the slots the channels leave: with five channels and two moons, moon 0 gets slot 5
  // and moon 1 gets none.
  for (int m = 0; m < std::clamp(moons, 0, kMoons) && outputs.size() < kChannels; ++m)
    outputs.push_back({true, m, static_cast<int>(outputs.size())});
  return outputs;
}

}  // namespace reefdesk::light_rules
