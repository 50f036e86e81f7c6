// The data module over the real bus library and the simulated small system,
// taken in by the controller as a guest: released while connected, it hands
// the bus back to the controller before the update library is released.
#include <QFile>

#include "simulated_module_fixture.h"
#include "update_library_release.h"

namespace reefdesk::test {
namespace {

class SimulatedLifetime : public SimulatedModuleTest {
 protected:
  SimulatedLifetime() : SimulatedModuleTest("small-system.json", TJoin::AsGuest) {}

  void SetUp() override {
    SimulatedModuleTest::SetUp();
    if (HasFatalFailure()) return;
    for (TMsDevice* device : UnitKinds(*Module)) ASSERT_TRUE(device->Connect()) << device->Name();
  }

  // The dictionary's devices for the kinds of unit in the small system.
  static std::vector<TMsDevice*> UnitKinds(const THydroDataModule& module) {
    return {module.Master, module.Ciabatta, module.Sensore, module.ModuloEthernet,
            module.ModuloSMS};
  }
};

TEST_F(SimulatedLifetime, TheControllerTakesTheModuleInAndEachUnitFindsItsDevice) {
  EXPECT_TRUE(Module->IsConnected());
  EXPECT_TRUE(System.Simulator().guestHoldsBus());
  krymsbus::TDeviceProperties* master =
      Module->KryMsConnection->MsBusComObject()->GetMasterDevice();
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->Address, 20);
  int instances = 0;
  for (TMsDevice* device : UnitKinds(*Module)) {
    EXPECT_EQ(device->GetDeviceCount(), 1) << device->Name();
    instances += device->GetDeviceCount();
  }
  EXPECT_EQ(instances, static_cast<int>(System.Fixture().units.size()));
  EXPECT_EQ(Module->Master->GetDeviceInstance(0), master);
  EXPECT_EQ(Module->Sensore->GetDeviceInstance(0)->Address, 4);
}

TEST_F(SimulatedLifetime, ReleasedWhileConnectedItLeavesTheBusBeforeTheUpdateLibraryGoes) {
  GiveUpdateLibrary(*Module);
  // The module's own pointer is already empty while it is destroyed.
  THydroDataModule* module = Module.get();
  bool guestHeldBus = true;
  bool busConnected = true;
  bool busLibraryLoaded = false;
  int unitInstances = -1;
  TUpdateLibraryReleaseWatch watch([&] {
    guestHeldBus = System.Simulator().guestHoldsBus();
    busConnected = module->KryMsConnection->GetBusConnected();
    busLibraryLoaded = module->KryMsConnection->IsLoaded();
    unitInstances = 0;
    for (TMsDevice* device : UnitKinds(*module)) {
      unitInstances += device->GetDeviceCount();
    }
  });
  Module.reset();

  ASSERT_TRUE(watch.Seen());
  EXPECT_FALSE(guestHeldBus) << "the controller got the bus back first";
  EXPECT_FALSE(busConnected);
  EXPECT_EQ(unitInstances, 0);
  EXPECT_TRUE(busLibraryLoaded) << "the bus library goes after the update library";
  EXPECT_TRUE(QFile::exists(IniPath())) << "settings written at the end";
}

}  // namespace
}  // namespace reefdesk::test
