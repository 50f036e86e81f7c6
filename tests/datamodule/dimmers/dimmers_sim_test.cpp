// The dimmer caches over the real bus library and the full simulated
// system: both caches built from the units' tables, written back in one
// transfer of each unit's table, and the manual levels in the controller.
#include <cmath>
#include <sstream>

#include "light_curve_elements.h"
#include "simulated_module_fixture.h"

namespace reefdesk::test {
namespace {

// The first three are unit addresses, the next five item codes within a unit. A code means
// something only together with its unit: 2 is the manual pump levels in the pump unit but the
// manual channel levels in the light unit.
constexpr int kController = 238;
constexpr int kPumpUnit = 9;
constexpr int kLightUnit = 7;
constexpr int kPumpProgramsCode = 1;
constexpr int kLightCurvesCode = 3;
constexpr int kPumpManualCode = 2;
constexpr int kControllerPumpManualCode = 65;
// A row is 8 leading bytes, twelve end words (24 bytes) and twelve percentages: 8 + 24 + 12 = 44.
constexpr std::size_t kPumpRowBytes = 44;
constexpr std::size_t kSegmentEndsAt = 8;       // SegmentEnd[0] in a row
constexpr std::size_t kPercentagesAt = 8 + 24;  // Percentage[0] in a row
constexpr int kPumpRows = 6;
constexpr int kLightChannelRows = 4;

using dimmers::TDimmerLightCurve;
using dimmers::TDimmerPumpProgram;

class SimulatedDimmers : public SimulatedModuleTest {
 protected:
  explicit SimulatedDimmers(const TSimulatedSystem::TFixturePatch& patch = {})
      : SimulatedModuleTest("full-system.json", TJoin::AsMaster, patch) {}

  // A fatal failure in the base set-up only returns from that function, so it is checked here
  // before Module is used.
  void SetUp() override {
    SimulatedModuleTest::SetUp();
    if (HasFatalFailure()) return;
    // Bus errors are gathered in Errors instead of failing at once; the tests check at their end
    // that it stayed empty.
    RecordDataListErrors(*Module->KryDataList, Errors);
    for (TMsDevice* device : {M().Master, M().DimmerLuce, M().DimmerPompe}) {
      ASSERT_TRUE(device->Connect()) << device->Name();
      ASSERT_TRUE(device->InitData()) << device->Name();
    }
    M().Master->SetSelectedDevice(0);
    // As the poll leaves it: every pump enabled, polled at level 55 in mode 3.
    TDimmerPumpStatus pumps;
    pumps.States.assign(4, 1);
    // The low byte is the level and the high byte the mode: 0x0337 is level 0x37, that is 55, in
    // mode 3.
    pumps.Levels.assign(4, 0x0337);
    pumps.ProgramLevels.assign(4, 0);
    // Only the first unit has a status. The other three entries stay empty, as for units not
    // polled.
    M().FStatusCache.DimmerPumpStatus = {pumps, {}, {}, {}};
  }

  THydroDataModule& M() { return *Module; }

  // A mark in the log of frames on the bus. Taken before a call, it limits a search to the frames
  // of that call, or shows by an equal value afterwards that nothing was sent.
  std::size_t LogSize() { return System.Simulator().frameLog().size(); }

  // Splits a logged frame at its blanks, so that a test can pick one byte by its position, as
  // text.
  static std::vector<std::string> Words(const std::string& frame) {
    std::istringstream stream(frame);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
  }

  // Words are stored low byte first: 0x08, 0x20 reads as 0x2008, which is 8200. Both at and at + 1
  // must lie inside the bytes.
  static int Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
  }

  std::vector<std::string> Errors;
};

TEST_F(SimulatedDimmers, BothCachesFromTheFullSystem) {
  M().CreateDimmerPumpProgramCache();
  M().CreateDimmerLightCurves();
  // The cache has room for every row of every possible unit, 24 entries, of which the system fills
  // 4.
  ASSERT_EQ(M().FDimmerPumpProgramCount, 6 * 4) << "rows x entries of DefinizioneDimmerPompe";
  ASSERT_EQ(M().CountDimmerPumpPrograms(-1), 4) << "the free rows read as free";
  const TDimmerPumpProgram& twelve = *M().GetDimmerPumpProgram(0);
  EXPECT_EQ(twelve.Kind, dimmers::dpkNotTrapezoid);
  EXPECT_EQ(M().FindDimmerPumpProgram(1), 1);
  const TDimmerPumpProgram& first = *M().GetDimmerPumpProgram(1);
  const TDimmerPumpProgram& second = *M().GetDimmerPumpProgram(2);
  const TDimmerPumpProgram& nested = *M().GetDimmerPumpProgram(3);
  EXPECT_EQ(first.RampStart, 600u);
  EXPECT_EQ(first.HoldTime, 1800u);
  EXPECT_EQ(second.RampStart, 3600u) << "where the first ends";
  EXPECT_EQ(nested.Kind, dimmers::dpkNested);
  // The second trapezoid starts at 3600 and rises for 300, so the nested one begins at 3900, just
  // where the hold of the second begins.
  EXPECT_EQ(nested.RampStart, 3900u);
  EXPECT_EQ(nested.RiseTime, 1000u);
  EXPECT_EQ(M().CheckDimmerPumpProgram(1), 1);
  EXPECT_EQ(M().CheckDimmerPumpProgram(0), 0) << "a row the page cannot edit";
  // Six rows less the four in use leave 2. The answer -1 for the next unit is kept apart from 0,
  // which would mean a full table.
  EXPECT_EQ(M().CountFreeDimmerPumpProgramSlots(0), 2);
  EXPECT_EQ(M().CountFreeDimmerPumpProgramSlots(1), -1);
  M().SelectDimmerPumpProgram(2);
  EXPECT_EQ(M().FDimmerPumpProgram, 2);

  ASSERT_EQ(M().FDimmerLightCurves.size(), 4u);
  // Three elements of 20 points each make 60 points for a channel.
  EXPECT_EQ(M().FCurvePointCount, 60);
  const dimmers::TDimmerLightUnitCurves* curves = M().GetDimmerLightCurves(0);
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(curves->Columns, 3);
  // The list has four places, but only the first two hold a unit; an empty place gives a null
  // pointer, which callers must check.
  EXPECT_EQ(M().GetDimmerLightCurves(2), nullptr);
  EXPECT_EQ(M().CountDimmerLightPoints(0, 0), 4);
  EXPECT_EQ(curves->Channels[0].StartPoint, 0);
  EXPECT_EQ(M().CountDimmerLightPoints(0, 1), 5) << "two overlapping elements joined";
  EXPECT_EQ(curves->Channels[1].Points[1].Level, 80);
  EXPECT_EQ(M().CountDimmerLightPoints(1, 2), 4);
  // The points are not rotated for a curve that crosses midnight; StartPoint tells where it
  // begins, here at the third of its four points.
  EXPECT_EQ(M().GetDimmerLightCurves(1)->Channels[2].StartPoint, 2) << "past midnight";
  EXPECT_EQ(curves->Channels[2].Points[0].Time, 1800u);
  EXPECT_EQ(curves->Channels[3].Points[0].Level, 1) << "on/off";
  EXPECT_EQ(M().CountDimmerLightPoints(0, 4), 0) << "no row for channel 4";

  M().SelectDimmerLightUnit(0);
  M().SelectCurveChannel(3);
  EXPECT_EQ(M().FCurveChannel, 3);
  EXPECT_TRUE(M().FCurveChannelOnOff);
  EXPECT_EQ(M().SelectCurvePoint(1), 3);
  EXPECT_EQ(M().SelectCurvePoint(2), -1);
  // Point times count steps of two seconds, so 18000 is 10:00 and a day runs from 0 to 43199. The
  // 65535 below lies outside that range and stands for no time.
  EXPECT_EQ(M().GetLightPointTime(0, 0, 1), 18000u);
  EXPECT_EQ(M().GetLightPointLevel(0, 0, 1), 80);
  EXPECT_EQ(M().GetLightPointLevel(0, 0, 20), -1) << "20 points an element: 0..19";
  EXPECT_EQ(M().GetLightPointTime(0, 3, 0), 65535u);

  // Freeing destroys the entries, so the references and the curves pointer taken above must not be
  // used from here on.
  M().FreeDimmerPumpProgramCache();
  M().FreeDimmerLightCurves();
  EXPECT_EQ(M().FDimmerPumpProgramCount, 0);
  EXPECT_TRUE(M().FDimmerPumpPrograms.empty());
  // 255 means no programme selected, since 0 is a valid index.
  EXPECT_EQ(M().FDimmerPumpProgram, 255);
  EXPECT_TRUE(M().FDimmerLightCurves.empty());
  EXPECT_EQ(M().FCurvePointCount, 0);
  EXPECT_EQ(M().GetDimmerPumpProgram(0), nullptr);
  // Without a cache the count is -1, whereas a channel that merely has no points gives 0.
  EXPECT_EQ(M().CountDimmerLightPoints(0, 0), -1);

  // Both go with the connection.
  M().CreateDimmerPumpProgramCache();
  M().CreateDimmerLightCurves();
  // Shows that the cache exists again, so that the null pointer after Disconnect is the work of
  // Disconnect.
  ASSERT_NE(M().GetDimmerLightCurves(0), nullptr);
  M().Disconnect();
  EXPECT_EQ(M().FDimmerPumpProgramCount, 0);
  EXPECT_EQ(M().GetDimmerLightCurves(0), nullptr);
  EXPECT_EQ(M().FCurvePointCount, 0);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// Changes go into the cache first and reach the unit only with the write or store call. The test
// then reads the unit's own bytes, so a cache that merely agrees with itself cannot pass.
TEST_F(SimulatedDimmers, AChangedProgrammeAndCurveGoBackInOneTransferOfEachTable) {
  M().CreateDimmerPumpProgramCache();
  M().CreateDimmerLightCurves();
  const std::vector<std::uint8_t> rowsBefore = UnitBytes(kPumpUnit, kPumpProgramsCode);
  ASSERT_EQ(rowsBefore.size(), 6 * kPumpRowBytes);

  // The second trapezoid holds longer: programme 1 now ends at 8200.
  M().GetDimmerPumpProgram(2)->HoldTime = 4000;
  M().CompactDimmerPumpPrograms();
  const std::size_t from = LogSize();
  EXPECT_EQ(M().WriteDimmerPumpPrograms(), 0);
  const std::vector<std::string> pumpWrites = ItemWritesTo(from, kPumpUnit, kPumpProgramsCode);
  // The table is longer than one frame: each row once, in order.
  ASSERT_EQ(pumpWrites.size(), static_cast<std::size_t>(kPumpRows)) << "one transfer of the table";
  for (int row = 0; row < kPumpRows; ++row) {
    // The row number is the seventh word of a pump frame, but the sixth of a light frame further
    // down. The leading 0 fits only while rows stay below ten.
    EXPECT_EQ(Words(pumpWrites[static_cast<std::size_t>(row)])[6], "0" + std::to_string(row));
  }
  const std::vector<std::uint8_t> rows = UnitBytes(kPumpUnit, kPumpProgramsCode);
  ASSERT_EQ(rows.size(), rowsBefore.size());
  EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + kPumpRowBytes, rowsBefore.begin()))
      << "the 12-point row as it was";
  // The three rows of the programme all get the new end, also those whose own trapezoid did not
  // change. The fifth end word lies at 8 + 2 * 4 = 16 in its row, and 0xFFFF after it marks an
  // unused point.
  for (std::size_t row = 1; row <= 3; ++row) {
    const std::size_t at = row * kPumpRowBytes;
    EXPECT_EQ(Word(rows, at + kSegmentEndsAt + 2 * 4), 8200) << "point 4 of row " << row;
    EXPECT_EQ(rows[at + kPercentagesAt + 4], 20) << row;
    EXPECT_EQ(Word(rows, at + kSegmentEndsAt + 2 * 5), 0xFFFF) << row;
  }
  // Start, rise and hold added up: the third end word of this row is 7900.
  EXPECT_EQ(Word(rows, 2 * kPumpRowBytes + kSegmentEndsAt + 2 * 2), 3600 + 300 + 4000);
  EXPECT_EQ(rows[4 * kPumpRowBytes + 1], 255) << "a free row";

  // A point at 12:00 on channel 0 of the first light.
  M().SelectDimmerLightUnit(0);
  // The result is the index of the new point. It goes in time order behind the one at 18000, which
  // has index 1, and moves the later ones up.
  EXPECT_EQ(M().InsertDimmerLightPoint(21600, 90, 0, false), 2);
  const std::size_t beforeStore = LogSize();
  EXPECT_EQ(M().StoreDimmerLightCurve(0, 0), 1);
  const std::vector<std::string> lightWrites =
      ItemWritesTo(beforeStore, kLightUnit, kLightCurvesCode);
  // The whole matrix once, a frame per channel row.
  ASSERT_EQ(lightWrites.size(), static_cast<std::size_t>(kLightChannelRows));
  for (int row = 0; row < kLightChannelRows; ++row) {
    EXPECT_EQ(Words(lightWrites[static_cast<std::size_t>(row)])[5], "0" + std::to_string(row));
  }
  const std::vector<std::uint8_t> table = UnitBytes(kLightUnit, kLightCurvesCode);
  // Four channels of three elements with 60 bytes each. These 60 are 20 points of 3 bytes, not the
  // 60 points of a whole channel.
  ASSERT_EQ(table.size(), 4u * 3 * 60);
  // A point is its level followed by the time, low byte first; the pair returned has the time
  // first. The offset has no part for the channel, so this reads channel 0 only: point 2 of column
  // 0 starts at byte 6.
  const auto point = [&](std::size_t column, std::size_t index) {
    const std::size_t at = column * 60 + index * 3;
    return std::pair<int, int>{table[at + 1] | table[at + 2] << 8, table[at]};
  };
  EXPECT_EQ(point(0, 2), (std::pair<int, int>{21600, 90}));
  EXPECT_EQ(point(0, 4), (std::pair<int, int>{36000, 0}));
  // The curve now has five points, 0 to 4, and the next place holds level 255 for unused.
  EXPECT_EQ(point(0, 5), (std::pair<int, int>{0, 255}));
  M().BuildDimmerLightCurve(0, 1);
  EXPECT_EQ(M().CountDimmerLightPoints(0, 1), 5) << "the other channels untouched";
  // A copy, not a reference: the rebuild replaces the curve in the cache, and a reference would
  // then be compared with itself.
  const TDimmerLightCurve stored = M().GetDimmerLightCurves(0)->Channels[0];
  M().BuildDimmerLightCurve(0, 0);
  EXPECT_EQ(M().GetDimmerLightCurves(0)->Channels[0], stored);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(SimulatedDimmers, ACurveNeedingOneElementMoreWritesNothing) {
  M().CreateDimmerLightCurves();
  // Four stretches on a channel of three elements.
  TDimmerLightCurve& curve = M().GetDimmerLightCurves(0)->Channels[0];
  curve = dimmers::MakeEmptyCurve(M().FCurvePointCount);
  // Each stretch is a pair of points 1000 apart, and the stretches begin 5000 apart, from 0 and
  // 1000 up to 15000 and 16000. The gaps keep them separate, so each needs an element of its own.
  for (int stretch = 0; stretch < 4; ++stretch) {
    for (int i = 0; i < 2; ++i) {
      curve.Points[static_cast<std::size_t>(stretch * 2 + i)] = {
          stretch, static_cast<std::uint32_t>(stretch * 5000 + i * 1000), 50};
    }
  }
  const std::vector<std::uint8_t> before = UnitBytes(kLightUnit, kLightCurvesCode);
  const std::size_t from = LogSize();
  EXPECT_EQ(M().CheckDimmerLightCurve(0, 0), -2);
  // Storing gives the same -2 as the check and stops before the first frame, so the unit never
  // holds part of a curve.
  EXPECT_EQ(M().StoreDimmerLightCurve(0, 0), -2);
  EXPECT_EQ(LogSize(), from);
  EXPECT_EQ(UnitBytes(kLightUnit, kLightCurvesCode), before);
  // Three stretches fit.
  curve.Points[6] = curve.Points[7] = dimmers::TDimmerLightPoint{};
  // Points 6 and 7 were the fourth stretch. With them emptied through the same reference, the
  // remaining three match the three elements.
  EXPECT_EQ(M().StoreDimmerLightCurve(0, 0), 1);
  EXPECT_NE(UnitBytes(kLightUnit, kLightCurvesCode), before);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(SimulatedDimmers, ManualPumpLevelsKeptByTheController) {
  M().SelectDimmerPumpUnit(0);
  ASSERT_TRUE(M().IsSelectedDimmerPumpOnline());
  M().SetManualDimmerPump(40, 1);
  EXPECT_EQ(UnitBytes(kController, kControllerPumpManualCode)[1], 40);
  std::uint8_t level = 0;
  std::uint8_t mode = 0;
  M().GetManualDimmerPump(level, mode, 1);
  EXPECT_EQ(level, 40);
  // Mode 100 marks a level set by hand; a polled level comes with the mode of the poll.
  EXPECT_EQ(mode, 100);
  // 255 gives up the manual level, so reading it falls back to the status set up above: 0x0337
  // gives 55 and mode 3.
  M().SetManualDimmerPump(255, 2);
  M().GetManualDimmerPump(level, mode, 2);
  EXPECT_EQ(level, 55) << "the polled level";
  EXPECT_EQ(mode, 3);

  // Pump 0 holds 0 and keeps it (controller 0); pump 1 is told its manual
  // 40 before the 20 a programme asks, pump 2 the 55 a programme asks, pump 3
  // (controller 0, unit 0) nothing.
  M().FStatusCache.DimmerPumpStatus[0].ProgramLevels = {0, 0x1414, 0x1437, 0};
  const std::size_t from = LogSize();
  M().SyncManualDimmerPumps();
  const std::vector<std::uint8_t> held = UnitBytes(kPumpUnit, kPumpManualCode);
  EXPECT_EQ(held, (std::vector<std::uint8_t>{0, 40, 55, 0}));
  // One write for each pump whose level differs, so two here and none for pumps 0 and 3.
  EXPECT_EQ(ItemWritesTo(from, kPumpUnit, kPumpManualCode).size(), 2u);
  const std::size_t again = LogSize();
  M().SyncManualDimmerPumps();
  // The whole log is compared, so the second pass may not even read from the unit.
  EXPECT_EQ(LogSize(), again) << "nothing changed";
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(SimulatedDimmers, ManualLightLevelsAndTheChannelsTheUnitIsTold) {
  constexpr int kLightManualCode = 64;
  constexpr int kChannelManualCode = 2;
  constexpr int kMoonManualCode = 7;
  TDimmerLightStatus light;
  light.ChannelFlags.assign(4, 1);
  // Level in the low byte and mode in the high one, as for the pumps: 0x0130 is level 0x30 in mode
  // 1.
  light.ChannelLevels = {0, 0x0150, 0x0130, 0};
  light.ChannelProgramLevels = {0, 0x1414, 0x1430, 0};  // asked by a programme
  M().FStatusCache.DimmerLightStatus = {light, {}, {}, {}};
  M().SelectDimmerLightUnit(0);
  ASSERT_TRUE(M().IsSelectedDimmerLightOnline());
  M().SetManualDimmerLightChannel(70, 1);
  M().SetManualDimmerLightChannel(255, 2);
  const std::vector<std::uint8_t> kept = UnitBytes(kController, kLightManualCode);
  EXPECT_EQ(kept[1], 70);
  // The 255 is kept in the controller as it is, and means that no manual level holds for this
  // channel.
  EXPECT_EQ(kept[2], 255);
  std::uint8_t level = 0;
  std::uint8_t mode = 0;
  M().GetManualDimmerLightChannel(level, mode, 1);
  EXPECT_EQ(std::pair(level, mode), (std::pair<std::uint8_t, std::uint8_t>{70, 100}));
  M().GetManualDimmerLightChannel(level, mode, 2);
  EXPECT_EQ(std::pair(level, mode), (std::pair<std::uint8_t, std::uint8_t>{0x30, 1}))
      << "the polled level and mode";

  M().SetManualMoon(150, 0);
  M().SetManualMoon(50, 1);  // the second moon is not usable
  // The refused write leaves the byte of the second moon at 0.
  EXPECT_EQ(UnitBytes(kLightUnit, kMoonManualCode), (std::vector<std::uint8_t>{150, 0}));
  M().GetManualMoon(level, mode, 0);
  EXPECT_EQ(std::pair(level, mode), (std::pair<std::uint8_t, std::uint8_t>{255, 0}));
  M().GetManualMoon(level, mode, 1);
  EXPECT_EQ(std::pair(level, mode), (std::pair<std::uint8_t, std::uint8_t>{0, 0}));

  // Channel 1 is told its manual 70 before the programme's 0x14, channel 2
  // the 0x30 a programme asks; channels 0 and 3 hold what they should
  // already.
  const std::size_t from = LogSize();
  M().SyncManualLightChannels();
  EXPECT_EQ(UnitBytes(kLightUnit, kChannelManualCode), (std::vector<std::uint8_t>{0, 70, 0x30, 0}));
  EXPECT_EQ(ItemWritesTo(from, kLightUnit, kChannelManualCode).size(), 2u);
  const std::size_t again = LogSize();
  M().SyncManualLightChannels();
  EXPECT_EQ(LogSize(), again);

  EXPECT_EQ(M().GetDimmerLightUnitFlags(0), 1);
  // Its status entry is empty, and -1 tells that apart from a unit whose flags are 0.
  EXPECT_EQ(M().GetDimmerLightUnitFlags(1), -1) << "not polled yet";
  EXPECT_EQ(M().FDimmerLightIndex, 0) << "the selection is kept";
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(SimulatedDimmers, ClearingEveryProgrammeRowAndAChannel) {
  M().CreateDimmerLightCurves();
  std::size_t from = LogSize();
  M().ClearAllDimmerPumpPrograms(true);
  EXPECT_EQ(ItemWritesTo(from, kPumpUnit, kPumpProgramsCode).size(),
            static_cast<std::size_t>(kPumpRows));
  const std::vector<std::uint8_t> rows = UnitBytes(kPumpUnit, kPumpProgramsCode);
  // A cleared row is 0xFF in all its bytes, not only in the one that marks it free.
  EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](std::uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(Ui.Cursors,
            (std::vector<TScreenCursor>{TScreenCursor::HourGlass, TScreenCursor::Default}));

  M().ResetDimmerLightCurve(1, 2);
  EXPECT_EQ(M().CountDimmerLightPoints(1, 2), 0);
  // Storing an empty curve gives 0, where a curve with points gives 1, but it still writes: the
  // rebuild that follows finds the channel empty in the unit.
  EXPECT_EQ(M().StoreDimmerLightCurve(1, 2), 0);
  M().BuildDimmerLightCurve(1, 2);
  EXPECT_EQ(M().CountDimmerLightPoints(1, 2), 0) << "the channel was cleared in the unit";
  // The neighbouring channel keeps its points although the table is sent as a whole.
  EXPECT_EQ(M().CountDimmerLightPoints(1, 1), 5);
  from = LogSize();
  M().ClearDimmerLightChannelPrograms(1, 1);
  M().BuildDimmerLightCurve(1, 1);
  EXPECT_EQ(M().CountDimmerLightPoints(1, 1), 0);
  // Address 8 is the second light unit. Clearing one channel again sends all four rows.
  EXPECT_EQ(ItemWritesTo(from, 8, kLightCurvesCode).size(),
            static_cast<std::size_t>(kLightChannelRows));

  TDateTime noon = 0;
  EXPECT_TRUE(M().PointTimeToDateTime(21600, noon));
  // A TDateTime counts days, so the time of day is its fraction: 21600 of 43200 steps is 0.5. The
  // whole part is taken off because only the time is checked.
  EXPECT_DOUBLE_EQ(noon - std::floor(noon), 0.5);
  // 43200 would be the midnight of the next day, the first value out of range. The result is then
  // set to 0 and does not keep the earlier time.
  EXPECT_FALSE(M().PointTimeToDateTime(43200, noon));
  EXPECT_EQ(noon, 0);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// The controller with firmware 7.00 itself: the unit keeps its own levels.
void ControllerOfFirmware700(unitsim::SystemFixture& system) {
  for (auto& unit : system.units) {
    // Only the controller gets the version; the other units keep theirs.
    if (unit->address() != kController) continue;
    unit->identity.versionMajor = 7;
    unit->identity.versionMinor = 0;
  }
}

class DimmersOfFirmware700 : public SimulatedDimmers {
 protected:
  DimmersOfFirmware700() : SimulatedDimmers(ControllerOfFirmware700) {}
};

TEST_F(DimmersOfFirmware700, ManualPumpLevelsKeptByTheUnit) {
  // The version is packed with the major number in the high byte, so 0x0700 is 7.00. The
  // comparison is strict, and 7.00 itself does not count as above; this decides where the manual
  // levels are kept.
  EXPECT_EQ(M().ControllerFirmwareAbove(0x0700), 0);
  M().SelectDimmerPumpUnit(0);
  const std::vector<std::uint8_t> controllerBefore =
      UnitBytes(kController, kControllerPumpManualCode);
  const std::size_t from = LogSize();
  M().SetManualDimmerPump(40, 1);
  // The level goes straight to the pump unit in a single write, and the controller's table stays
  // as it was.
  EXPECT_EQ(UnitBytes(kPumpUnit, kPumpManualCode), (std::vector<std::uint8_t>{0, 40, 0, 0}));
  EXPECT_EQ(ItemWritesTo(from, kPumpUnit, kPumpManualCode).size(), 1u);
  EXPECT_EQ(UnitBytes(kController, kControllerPumpManualCode), controllerBefore);
  std::uint8_t level = 0;
  std::uint8_t mode = 0;
  M().GetManualDimmerPump(level, mode, 1);
  EXPECT_EQ(level, 40);
  EXPECT_EQ(mode, 100);
  const std::size_t beforeSync = LogSize();
  // The unit already holds the level itself, so the pass that copies levels from the controller
  // sends no frame.
  M().SyncManualDimmerPumps();
  EXPECT_EQ(LogSize(), beforeSync) << "nothing to pass on";
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

}  // namespace
}  // namespace reefdesk::test
