/*
 * Checks with fixed inputs how output values and sensor readings become pictures, hint numbers,
 * colours and text, and how state, mode and level are packed into one integer. The packing tests
 * read parallel lists and expect the state shifted up to bit 16, the mode in bits 8 to 15 and the
 * level in the low byte. The hint tests start from values of that same layout, so a change to the
 * packing has to be made on both sides.
 */
#include "live_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace reefdesk::live {
namespace {

TEST(LiveCells, OutputStatesGiveTheirPictureAndHint) {
  struct Case {
    std::int32_t object;
    int image;
    int hint;
  };
  for (const Case& c : std::vector<Case>{
           {0x9E, 40, 117},      // on, code 30
           {0x1E, 40, 117},      // off, code 30
           {0x00, kNoImage, 0},  // the state line alone
           {0x81, kIdleImage, 364},
           {0x02, -1, -1},       // no such code: a grey cell, no hint
           {0x6F, 59, 661},      // 111
           {0x73, 55, -1},       // 115: a picture without a hint
           {kNoOutput, -1, -1},  // not 127 with bit 7 cleared
           {0x17F, -1, -1},      // bits above 7 make no code
       }) {
    // Bit 7 does not take part in the lookup, so 0x9E and 0x1E both arrive at code 30; bit 8 of
    // 0x17F is not dropped and matches nothing.
    EXPECT_EQ(OutputStateImage(c.object), c.image) << std::hex << c.object;
    if (c.object != kNoOutput) {
      EXPECT_EQ(OutputStateHintText(c.object), c.hint) << c.object;
    }
  }
}

TEST(LiveCells, SensorKindsHaveTheirColours) {
  const std::vector<std::pair<int, TColor>> cases = {
      {0, clInfoBk}, {1, 0xFFFF00}, {2, clWhite},  {3, 0xC0C0C0}, {4, 0x00FF00},
      {5, 0x00FFFF}, {6, 0x0000FF}, {7, 0x808080}, {8, 0x008000}, {9, clWhite}};
  for (const auto& [kind, colour] : cases) EXPECT_EQ(SensorKindColor(kind), colour) << kind;
}

TEST(LiveCells, SensorValuesShowTheirDecimalsWithTheUsersSeparator) {
  // The value is rounded to the decimals given: 25.456 with one decimal becomes 25.5, shown with
  // the user's comma.
  EXPECT_EQ(SensorValueText(25.456, 1, ','), "25,5");
  EXPECT_EQ(SensorValueText(-3, 2, '.'), "-3.00");
  EXPECT_EQ(SensorValueText(7.25, 0, '.'), "7");
  EXPECT_EQ(SensorValueText(99999.4, 1, '.'), "99999.4");
  EXPECT_EQ(SensorValueText(123456.7, 1, '.'), "123456.7") << "beyond five digits: general";
}

TEST(LiveCells, ADimmablePumpShiftsItsStateBeforeTheModeIsAdded) {
  const std::vector<std::int32_t> states = {1, 3};
  const std::vector<std::int32_t> programme = {0x1433, 0x3C00};
  const std::vector<std::int32_t> levels = {0x132, 7};
  // Manual: state 1 in bit 16, mode 100, level 0x32.
  EXPECT_EQ(DimmerPumpValue(1, states, programme, levels, false), 0x16432);
  // The programme's mode, its level byte cleared.
  EXPECT_EQ(DimmerPumpValue(1, states, programme, levels, true), 0x11432);
  // 3 << 16 is 0x30000; the programme's 0x3C00 and level 7 are added to it.
  EXPECT_EQ(DimmerPumpValue(2, states, programme, levels, true), 0x33C07);
  // A pump beyond the lists reads zeros.
  EXPECT_EQ(DimmerPumpValue(3, states, programme, levels, false), 0x6400);
}

TEST(LiveCells, LightChannelsAndMoonsPackStateModeAndLevel) {
  const std::vector<std::int32_t> flags = {1, 0x10};
  const std::vector<std::int32_t> programme = {0x3C55, 0x1400};
  const std::vector<std::int32_t> levels = {40, 80};
  EXPECT_EQ(LightChannelValue(1, 2, flags, programme, levels, kAutomatic), 0x13C28);
  // The 30 switches to mode 100 but is not itself packed: 0x10 << 16, 0x64 << 8 and level 80
  // (0x50) give 0x106450.
  EXPECT_EQ(LightChannelValue(2, 2, flags, programme, levels, 30), 0x106450);
  EXPECT_EQ(LightChannelValue(3, 2, flags, programme, levels, kAutomatic), kNoOutput);
  // Moons count from 0, light channels from 1. The first override gives mode 100 (0x64), the
  // second mode 80 (0x50).
  EXPECT_EQ(MoonValue(0, 1, flags, programme, levels, 10, kAutomatic), 0x16428);
  EXPECT_EQ(MoonValue(0, 1, flags, programme, levels, kAutomatic, 5), 0x15028);
  EXPECT_EQ(MoonValue(0, 1, flags, programme, levels, kAutomatic, kAutomatic), 0x13C28);
  EXPECT_EQ(MoonValue(1, 1, flags, programme, levels, kAutomatic, kAutomatic), kNoOutput);
}

TEST(LiveCells, DimmerHintsNameTheStateByItsBitsAndMode) {
  EXPECT_EQ(LightStateText(0x6432), 958);
  EXPECT_EQ(LightStateText(0x46432), 1038);
  EXPECT_EQ(LightStateText(0x86432), 1001);
  EXPECT_EQ(LightStateText(0x15032), 355);
  EXPECT_EQ(LightStateText(0x100000 | 0x2800), 786);
  EXPECT_EQ(LightStateText(0x13000), 0);
  EXPECT_EQ(LightStateText(0x200000), 925);
  EXPECT_EQ(DimmerPumpStateText(0x6432), 958);
  EXPECT_EQ(DimmerPumpStateText(0x36432), 986);
  EXPECT_EQ(DimmerPumpStateText(0x51432), 661);
  // Mode 0x50 has a text for lights (355) but none for pumps.
  EXPECT_EQ(DimmerPumpStateText(0x55032), 0);
  EXPECT_EQ(DimmerPumpStateText(0x16432), 925);
}

}  // namespace
}  // namespace reefdesk::live
