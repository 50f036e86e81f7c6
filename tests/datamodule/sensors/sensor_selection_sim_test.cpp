// The sensors of the full simulated system over the real bus library: each
// entry selected with its kind, a unit code and an alarm threshold written in
// user units as bytes in the controller, and DeltaMax reset there.
#include "platform/ansitext/ansi_text.h"
#include "simulated_module_fixture.h"

namespace reefdesk::test {
namespace {

constexpr std::uint16_t kAllarmeSensore = 20;
constexpr std::uint16_t kProgrammiUscite = 21;
constexpr std::uint16_t kUnitaMisuraSensore = 24;

class SimulatedSensors : public SimulatedControllerTest {
 protected:
  SimulatedSensors() : SimulatedControllerTest("full-system.json", TJoin::AsGuest) {}

  unitsim::Bytes Item(std::uint16_t code) {
    return ControllerItem(code).value_or(unitsim::Bytes{});
  }
};

TEST_F(SimulatedSensors, EachEntryBecomesTheCurrentSensorWithItsKind) {
  struct TEntry {
    int Kind, Address, Probe;
  };
  const TEntry entries[] = {{0, 4, 0}, {1, 4, 1}, {3, 4, 2}, {4, 4, 3},
                            {2, 5, 0}, {5, 5, 1}, {7, 5, 2}, {6, 5, 3}};
  for (int i = 0; i < 8; ++i) {
    Module->SelectSensor(i);
    EXPECT_EQ(Module->FSensorIndex, i);
    EXPECT_EQ(Module->FSensorKind, entries[i].Kind) << i;
    EXPECT_EQ(Module->FSensorAddress, entries[i].Address) << i;
    EXPECT_EQ(Module->FSensorProbe, entries[i].Probe) << i;
  }
  Module->SelectSensor(8);  // an entry without a sensor: the neutral row
  EXPECT_EQ(Module->FSensorKind, 255);
  EXPECT_EQ(Module->FSensorTransformation, Module->TransformationIdentity);
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

TEST_F(SimulatedSensors, UnitAndThresholdLandInTheControllerInTheSensorsUnits) {
  Module->SelectSensor(0);
  Module->SetSensorUnit(1);
  EXPECT_EQ(Item(kUnitaMisuraSensore).at(0), 1);
  EXPECT_EQ(TextToAnsi(Module->FSensorUnitText),
            "\xB0"
            "F");
  EXPECT_DOUBLE_EQ(Module->AllarmeSensore->GetVectorField(0, 1), 75.2);  // raw 240

  Module->SetSensorUnit(0);
  Module->AllarmeSensore->SetVectorField(0, 1, 25.5);
  const unitsim::Bytes alarms = Item(kAllarmeSensore);
  ASSERT_GE(alarms.size(), 5u);
  EXPECT_EQ(alarms[1], 0xFF);  // raw 255, low byte first
  EXPECT_EQ(alarms[2], 0x00);
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

TEST_F(SimulatedSensors, DeltaMaxIsResetInTheController) {
  Module->SelectSensor(0);
  Module->ResetOutputProgramDeltaMax();
  const unitsim::Bytes programs = Item(kProgrammiUscite);
  ASSERT_GE(programs.size(), 7u);
  EXPECT_EQ(programs[4], 0) << "DeltaMax";
  EXPECT_EQ(programs[3], 5) << "DeltaMin stays";
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

}  // namespace
}  // namespace reefdesk::test
