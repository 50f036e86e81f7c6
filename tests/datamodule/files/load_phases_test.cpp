// The load's progress window as the reading and pairing handlers drive it:
// the phase of each device, and the sensors' phase marked failed or done.
#include "pairing_fixture.h"
#include "recording_progress.h"

namespace reefdesk::test {
namespace {

// Puts a recording window in the module's progress reference and compares the calls it receives
// from the reading and pairing handlers. The calls pile up in one list in the order they come, so
// a test compares the whole sequence at its end. The fixture owns the window and deletes it at
// tear-down; a test that ends it early must also null the pointer.
class LoadPhases : public PairingOverFakeBus {
 public:
  void SetUp() override {
    PairingOverFakeBus::SetUp();
    Window = new TRecordingProgress;
    M().FormCaricaDati.Set(Window, Window);
  }
  void TearDown() override {
    delete Window;
    PairingOverFakeBus::TearDown();
  }
  TRecordingProgress* Window = nullptr;
};

TEST_F(LoadPhases, EachDeviceShowsItsPhaseAndTheSmsModuleNone) {
  QDomElement node = NewNode();
  TLoadOperation operation = loStandard;
  for (TMsDevice* device : {M().Master, M().Ciabatta, M().Sensore, M().Pompa, M().ModuloSMS,
                            M().ModuloEthernet, M().DimmerPompe, M().DimmerLuce})
    M().CiabattaBeforeReadDeviceData(*device, 0, node, operation);
  // Eight devices give seven calls: the SMS module, fifth in the loop, adds none.
  EXPECT_EQ(Window->Calls, (std::vector<std::string>{"phase 1", "phase 2", "phase 3", "phase 4",
                                                     "phase 5", "phase 7", "phase 8"}));
  EXPECT_EQ(operation, loStandard) << "every paired instance is loaded";
}

TEST_F(LoadPhases, TheSensorsPhaseEndsFailedWhenProbesAreLeftAndDoneWhenAllMatch) {
  SlaveIds(12);
  Records(kSensors, {{0, 7, 0}});
  TFakeUnit& unit = UnitWithId(7, 258, 0x2207);
  unit.Items[1] = TFakeItem::Vector(1, 1);
  unit.Items[1].Memory = {0};
  ConnectAndRead();
  FileEntry(5, "<CustomData/>");
  EXPECT_EQ(Ask(&THydroDataModule::SensoreReadDeviceDataError), eoAcceptAsTheyAre);
  Clear();
  // Index 0, Type 0 and probe 0 agree with the only table record {0, 7, 0} and with the unit's
  // kind byte 0, so nothing is left over.
  FileEntry(5,
            "<CustomData><Probe><Index>0</Index><Type>0</Type><ProbeIndex>0</ProbeIndex>"
            "<Name>T</Name></Probe></CustomData>");
  ConnectedEntry(*M().Sensore, 0);
  EXPECT_EQ(Ask(&THydroDataModule::SensoreReadDeviceDataError), eoAcceptAsTheyAre);
  EXPECT_EQ(Window->Calls, (std::vector<std::string>{"failed", "done"}));
  delete Window;
  // Keeps TearDown from deleting the window a second time.
  Window = nullptr;
  Clear();
  FileEntry(5, "<CustomData/>");
  EXPECT_EQ(Ask(&THydroDataModule::SensoreReadDeviceDataError), eoAcceptAsTheyAre)
      << "a window that is gone is left alone";
}

}  // namespace
}  // namespace reefdesk::test
