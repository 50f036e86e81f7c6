// The dimmable-light pages' rules on values alone: what a channel or moon
// shows for its manual level, what its level edit holds, what Enter writes,
// the up-down step, the simple-programme times and the store of levels.
#include "light_rules.h"

#include <gtest/gtest.h>

namespace reefdesk::light_rules {
namespace {

// Checks the functions behind the light pages with tables of inputs and expected results, without
// a window or any units. The mode functions turn stored levels into a combo item's object, the
// edit functions turn that object into the number, state and limit of the level edit, and the
// write functions give what is sent back. Times, module modes, the level store and the demo's byte
// layout are covered separately. No test relies on another, and the text streamed after a check
// names the failing row.
TEST(ChannelModes, FollowTheManualLevelAndTheChannelKind) {
  struct TCase {
    int level, mode;
    bool onOff;
    int object;
  };
  // The mode is decided first: anything but kManualMode gives automatic, whatever the level. In
  // manual mode an on/off channel knows only zero and non-zero, so 1, 37 and 100 are all on, while
  // a dimmable one has separate items for 0, 1 and 100 and treats the rest, even 255, as fixed.
  for (const TCase& c : std::vector<TCase>{{37, kManualMode, false, channel::kFixed},
                                           {37, kManualMode, true, channel::kSwitchOn},
                                           {100, kManualMode, false, channel::kFull},
                                           {100, kManualMode, true, channel::kSwitchOn},
                                           {1, kManualMode, false, channel::kMinimum},
                                           {1, kManualMode, true, channel::kSwitchOn},
                                           {0, kManualMode, false, channel::kOff},
                                           {0, kManualMode, true, channel::kSwitchOff},
                                           {255, kManualMode, false, channel::kFixed},
                                           {37, 0, false, channel::kAutomatic},
                                           {0, 2, true, channel::kAutomatic}}) {
    EXPECT_EQ(ChannelModeOf(c.level, c.mode, c.onOff), c.object)
        << c.level << " mode " << c.mode << (c.onOff ? " on/off" : " dimmable");
  }
}

TEST(ChannelModes, EachKindListsItsItemsInOrder) {
  const std::vector<TModeItem> dimmable = {{7, 961}, {0, 392}, {1, 957}, {5, 391}, {2, 393}};
  const std::vector<TModeItem> onOff = {{7, 961}, {4, 121}, {3, 120}};
  // Vectors compare in order, so a list with the right items in another sequence fails too.
  EXPECT_EQ(ChannelModeItems(false), dimmable);
  EXPECT_EQ(ChannelModeItems(true), onOff);
}

TEST(ChannelModes, TheLevelEditShowsWhatTheModeWrites) {
  struct TCase {
    int object, level, mode, remembered;
    TLevelEdit edit;
  };
  // The expected edit holds the level, whether it is enabled, whether it is shown, and its upper
  // limit. A fixed channel uses its own level only in manual mode and up to 100; otherwise the
  // remembered one steps in, so 200 with 12 remembered gives 12. The other modes ignore both
  // levels and show what they stand for.
  for (const TCase& c :
       std::vector<TCase>{{channel::kFixed, 37, kManualMode, 80, {37, true, true, 100}},
                          {channel::kFixed, 0, 0, 80, {80, true, true, 100}},
                          {channel::kFixed, 0, 0, 0, {0, true, true, 100}},
                          // A remembered automatic 255 never shows above 100.
                          {channel::kFixed, 0, 0, 255, {100, true, true, 100}},
                          {channel::kFixed, 200, kManualMode, 12, {12, true, true, 100}},
                          {channel::kAutomatic, 37, kManualMode, 0, {255, false, false, 255}},
                          {channel::kFull, 0, 0, 0, {100, false, true, 100}},
                          {channel::kSwitchOn, 0, 0, 0, {100, false, true, 100}},
                          {channel::kOff, 50, kManualMode, 0, {0, false, true, 100}},
                          {channel::kSwitchOff, 0, 0, 0, {0, false, true, 100}},
                          {channel::kMinimum, 0, 0, 0, {1, false, true, 100}}}) {
    EXPECT_EQ(ChannelLevelEdit(c.object, c.level, c.mode, c.remembered), c.edit)
        << "object " << c.object << " level " << c.level << " remembered " << c.remembered;
  }
}

TEST(MoonModes, FollowTheManualLevelAndTheTimedWindow) {
  struct TCase {
    int level, mode, timed, object;
  };
  // Manual mode wins over the timer, so level 37 with a timed level of 20 is fixed. Otherwise -1
  // and values above 100 mean automatic, and the rest is timed: 100 is the last accepted value,
  // and -5 still counts.
  for (const TCase& c : std::vector<TCase>{{100, kManualMode, -1, moon::kOn},
                                           {37, kManualMode, 20, moon::kFixed},
                                           {0, kManualMode, -1, moon::kOff},
                                           {150, 0, -1, moon::kAutomatic},
                                           {150, 0, 101, moon::kAutomatic},
                                           {150, 0, 100, moon::kTimed},
                                           {150, 0, -5, moon::kTimed},
                                           {0, 0, 0, moon::kTimed}}) {
    EXPECT_EQ(MoonModeOf(c.level, c.mode, c.timed), c.object)
        << c.level << " mode " << c.mode << " timed " << c.timed;
  }
  const std::vector<TModeItem> items = {{7, 1076}, {0, 1075}, {5, 391}, {6, 355}, {1, 1074}};
  EXPECT_EQ(MoonModeItems(), items);
}

TEST(MoonModes, TheLevelEditAndWhatEnterWrites) {
  struct TCase {
    int object, level, mode, timed;
    TMoonEdit shown;
  };
  // The outer flag is true just for the timed rows. Unlike a channel, a moon has no remembered
  // level to fall back on, so a fixed moon at 150 shows 0.
  for (const TCase& c :
       std::vector<TCase>{{moon::kTimed, 150, 0, -5, {{0, true, true, 100}, true}},
                          {moon::kTimed, 150, 0, 40, {{40, true, true, 100}, true}},
                          {moon::kFixed, 60, kManualMode, -1, {{60, true, true, 100}, false}},
                          {moon::kFixed, 150, 0, -1, {{0, true, true, 100}, false}},
                          {moon::kOn, 0, 0, -1, {{100, false, true, 100}, false}},
                          {moon::kOff, 0, 0, -1, {{0, false, true, 100}, false}},
                          {moon::kAutomatic, 0, 0, -1, {{255, false, false, 255}, false}},
                          {moon::kMissing, 0, 0, -1, {{255, false, false, 255}, false}}}) {
    EXPECT_EQ(MoonLevelEdit(c.object, c.level, c.mode, c.timed), c.shown)
        << "object " << c.object << " timed " << c.timed;
  }
  // The pair is the manual level, then the timed level. A timed 30 must send 255 as the manual
  // level, while the other two cases send -1 to clear the timed one.
  EXPECT_EQ(MoonWriteFor(moon::kAutomatic, 255), (TMoonWrite{255, -1}));
  EXPECT_EQ(MoonWriteFor(moon::kFixed, 30), (TMoonWrite{30, -1}));
  EXPECT_EQ(MoonWriteFor(moon::kTimed, 30), (TMoonWrite{255, 30}));
}

TEST(Levels, ATypedLevelStaysWithinTheLimitsAndANonNumberIsNone) {
  struct TCase {
    const char* text;
    int minimum, maximum;
    std::optional<int> level;
  };
  // A number outside the limits is moved to the nearer one, so 300 gives 100 or 255 depending on
  // the maximum. Text that is no whole number gives no level at all, which callers can tell apart
  // from 0.
  for (const TCase& c : std::vector<TCase>{{"37", 0, 100, 37},
                                           {" 42 ", 0, 100, 42},
                                           {"300", 0, 100, 100},
                                           {"300", 0, 255, 255},
                                           {"-4", 0, 100, 0},
                                           {"abc", 0, 100, std::nullopt},
                                           {"", 0, 100, std::nullopt},
                                           {"12.5", 0, 100, std::nullopt}}) {
    EXPECT_EQ(LevelOfText(QString::fromLatin1(c.text), c.minimum, c.maximum), c.level)
        << '"' << c.text << "\" in " << c.minimum << ".." << c.maximum;
  }
}

TEST(Levels, AnUpDownStepTakesThePositionWithinTheLimitsElseTheEditsLevel) {
  struct TCase {
    int position;
    const char* text;
    std::optional<int> level;
  };
  // A position inside 0 to 100 is taken and the text ignored. Outside, the text decides and is
  // limited in turn: 101 with "250" gives 100, and 101 with "x" gives nothing, so a step cannot
  // invent a level.
  for (const TCase& c : std::vector<TCase>{{38, "37", 38},
                                           {0, "1", 0},
                                           {100, "99", 100},
                                           {101, "100", 100},
                                           {-1, "0", 0},
                                           {101, "250", 100},
                                           {101, "x", std::nullopt}}) {
    EXPECT_EQ(SteppedLevel(c.position, 0, 100, QString::fromLatin1(c.text)), c.level)
        << c.position << " from \"" << c.text << '"';
  }
}

TEST(ModuleModes, FlagsPickTheItemAndItemsTheModeByte) {
  // Zero flags yield no item at all, which is different from kModeNone, the answer for other
  // values such as 1, 2 or -1.
  EXPECT_EQ(ModuleModeOf(0), std::nullopt);
  EXPECT_EQ(ModuleModeOf(4), 4);
  EXPECT_EQ(ModuleModeOf(8), 8);
  for (int flags : {1, 2, -1}) EXPECT_EQ(ModuleModeOf(flags), kModeNone) << flags;
  EXPECT_EQ(ModeByte(kModeNone), 0);
  EXPECT_EQ(ModeByte(kModeFour), 1);
  EXPECT_EQ(ModeByte(kModeEight), 2);
  // Each step is a state and the pause in milliseconds after it; the last pause is zero because
  // nothing follows.
  const std::vector<TProgramStep> steps = {{4, 1000}, {1, 100}, {3, 1000}, {1, 0}};
  EXPECT_EQ(ToSimplePrograms(), steps);
}

TEST(SimpleTimes, TwoSecondUnitsBothWays) {
  EXPECT_EQ(UnitsOfTime(QTime(6, 30)), 11700);
  EXPECT_EQ(UnitsOfTime(QTime(0, 30)), 900);
  EXPECT_EQ(UnitsOfTime(QTime(0, 29)), 870);
  EXPECT_TRUE(IsTwilightLongEnough(900));
  EXPECT_FALSE(IsTwilightLongEnough(870));
  EXPECT_EQ(TimeOfUnits(11700), QTime(6, 30));
  EXPECT_EQ(TimeOfUnits(780), QTime(0, 26));
  // 31 units are 62 seconds, shown as 0:01. 43199 units are 86398 seconds, still within the day,
  // but 65535 units would be 131070 seconds, so the result is held at 23:59.
  EXPECT_EQ(TimeOfUnits(31), QTime(0, 1)) << "seconds dropped";
  EXPECT_EQ(TimeOfUnits(43199), QTime(23, 59));
  EXPECT_EQ(TimeOfUnits(65535), QTime(23, 59)) << "past the day";
}

TEST(ManualLevels, EveryAccessIsBoundChecked) {
  TLightManualLevels levels(2);
  EXPECT_EQ(levels.Get(1, 5), 0);
  EXPECT_TRUE(levels.Set(1, 5, 37));
  EXPECT_EQ(levels.Get(1, 5), 37);
  EXPECT_EQ(levels.Get(0, 5), 0) << "row x 6 + channel";
  // Row and channel are checked separately, not just the combined index: {0, 6} would give index
  // 6, which is a valid place but belongs to row 1, channel 0.
  for (const auto& [row, channel] :
       std::vector<std::pair<int, int>>{{2, 0}, {-1, 0}, {0, 6}, {0, -1}}) {
    EXPECT_FALSE(levels.Set(row, channel, 1)) << row << "," << channel;
    EXPECT_EQ(levels.Get(row, channel), std::nullopt) << row << "," << channel;
  }
  levels.Reserve(4);
  EXPECT_EQ(levels.Get(1, 5), 37) << "growing keeps what is held";
  // Row 3 is accepted only because Reserve raised the rows from two to four. The 300 is stored as
  // 255, the most a byte holds.
  EXPECT_TRUE(levels.Set(3, 0, 300));
  EXPECT_EQ(levels.Get(3, 0), 255);
}

TEST(DemoOutputs, ChannelsFirstThenMoonsInSixBytesAtMost) {
  using O = TDemoOutput;
  // Each entry is the moon flag, the number within its kind and the byte it takes; moon 0 follows
  // four channels and so gets byte 4.
  EXPECT_EQ(
      DemoOutputs(4, 2),
      (std::vector<O>{
          {false, 0, 0}, {false, 1, 1}, {false, 2, 2}, {false, 3, 3}, {true, 0, 4}, {true, 1, 5}}));
  const std::vector<O> six = DemoOutputs(6, 2);
  ASSERT_EQ(six.size(), 6u);
  EXPECT_FALSE(six.back().Moon) << "moons that find no byte are left alone";
  EXPECT_EQ(DemoOutputs(9, 5).size(), 6u);
  // Without channels the moons start at byte 0, and of five moons just two are used. Negative
  // counts act like zero.
  EXPECT_EQ(DemoOutputs(0, 5), (std::vector<O>{{true, 0, 0}, {true, 1, 1}}));
  EXPECT_TRUE(DemoOutputs(-1, -1).empty());
}

}  // namespace
}  // namespace reefdesk::light_rules
