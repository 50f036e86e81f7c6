// The data module over the fake bus library, loaded from its folder with
// dlopen as the program loads the real one: releasing the data module while
// connected lets go of the bus before the update library is released.
#include "data_module_fixture.h"
#include "fake_bus.h"
#include "update_library_release.h"

namespace reefdesk::test {
namespace {

class ConnectedLifetime : public DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    THydroDataModule& module = Make();
    module.KryMsConnection->SetLibraryDirectory(FAKE_BUS_GOOD_DIR);
    ASSERT_TRUE(module.KryMsConnection->LoadDll());
    Bus = static_cast<TFakeBus*>(module.KryMsConnection->MsBusComObject());
    ASSERT_NE(Bus, nullptr);
    Bus->AddUnit(1, 256, 0);
    Bus->AddUnit(2, 257, 0).BufferLength = 64;
    ASSERT_TRUE(module.KryMsConnection->ConnectToBus());
    ASSERT_TRUE(module.Master->Connect());
    ASSERT_TRUE(module.Ciabatta->Connect());
  }

  TFakeBus* Bus = nullptr;
};

TEST_F(ConnectedLifetime, UnitsAreTakenOverByTheDictionarysDevices) {
  EXPECT_TRUE(Module->IsConnected());
  EXPECT_EQ(Module->Master->GetDeviceCount(), 1);
  EXPECT_EQ(Module->Ciabatta->GetDeviceCount(), 1);
  EXPECT_EQ(Module->Ciabatta->GetDeviceDescriptor(0)->BufferLength, 64);
  EXPECT_EQ(Module->Sensore->GetDeviceCount(), 0);
  Module->FDisconnectPending = true;
  EXPECT_FALSE(Module->IsConnected());
}

// An item the unit describes with element size 0 stays undefined there: a
// getter finds it not loaded (error 15, checked first), a setter not defined
// (error 16). A conversion bound at run time truncates what it writes.
TEST_F(ConnectedLifetime, DictionaryItemsOnTheUnits) {
  std::vector<int> errors;
  Module->KryDataList->OnError = [&](TComponent&, TMsComponentErrorCode code, int, TAbortMode&) {
    errors.push_back(code);
  };
  TFakeUnit& sensor = Bus->AddUnit(3, 258, 0);
  sensor.Item(4).Descriptor = {0x10, 0};  // Filtraggio: not defined on this unit
  sensor.Item(9) = TFakeItem::Vector(1, 2);
  sensor.Item(9).Signed = true;
  ASSERT_TRUE(Module->KryMsConnection->EnumerateDevice(3));
  ASSERT_TRUE(Module->Sensore->Connect());
  Module->Sensore->SetSelectedDevice(0);
  EXPECT_FALSE(Module->Filtraggio->GetDefined());
  Module->Filtraggio->GetVectorElement(0);
  Module->Filtraggio->SetVectorElement(0, 1);
  EXPECT_EQ(errors, (std::vector<int>{mceNotLoaded, mceNotDefined}));
  EXPECT_TRUE(sensor.Items[4].Memory.empty());

  ASSERT_TRUE(Module->TempDensita->GetDefined());
  Module->TempDensita->SetTransformation(Module->TransformationCelsius);
  Module->TempDensita->SetVectorElement(0, 37.25);
  EXPECT_EQ(sensor.Items[9].Memory, (std::vector<std::uint8_t>{0x74, 0x01}));  // 372
  Module->TempDensita->SetVectorElement(0, -2.5);
  EXPECT_EQ(sensor.Items[9].Memory, (std::vector<std::uint8_t>{0xE7, 0xFF}));  // -25
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ConnectedLifetime, DisconnectLetsGoOfBusDevicesAndSelections) {
  Module->FPowerUnitAddress = 2;
  Module->FPowerUnitIndex = 0;
  Module->FPumpUnitIndex = 1;
  Module->FControllerLanguages->append("English");
  Module->SetRefreshMode(2);
  EXPECT_TRUE(Module->TimerRefresh->isActive());
  EXPECT_EQ(Module->TimerRefresh->interval(), 250);
  Module->Disconnect();
  EXPECT_FALSE(Bus->GetBusConnected());
  EXPECT_EQ(Module->Master->GetDeviceCount(), 0);
  EXPECT_EQ(Module->Ciabatta->GetDeviceCount(), 0);
  EXPECT_TRUE(Module->FControllerLanguages->isEmpty());
  EXPECT_FALSE(Module->TimerRefresh->isActive());
  EXPECT_EQ(Module->FRefreshMode, 0);
  EXPECT_EQ(Module->FPowerUnitAddress, -1);
  EXPECT_EQ(Module->FPowerUnitIndex, 0);  // kept
  EXPECT_EQ(Module->FPumpUnitIndex, -1);
  EXPECT_EQ(Module->FPump, 0);
  EXPECT_FALSE(Module->KryDataList->ErrorsEnabled);
  EXPECT_FALSE(Module->IsConnected());
}

TEST_F(ConnectedLifetime, ReleasingTheModuleDisconnectsBeforeTheUpdateLibraryGoes) {
  GiveUpdateLibrary(*Module);
  // The module's own pointer is already empty while it is destroyed.
  THydroDataModule* module = Module.get();
  bool busConnected = true;
  int libraryDevices = -1;
  int controllerInstances = -1;
  TUpdateLibraryReleaseWatch watch([&] {
    busConnected = Bus->GetBusConnected();
    libraryDevices = Bus->GetDeviceCount();
    controllerInstances = module->Master->GetDeviceCount();
  });
  Module.reset();

  ASSERT_TRUE(watch.Seen());
  EXPECT_FALSE(busConnected);
  EXPECT_EQ(libraryDevices, 0);
  EXPECT_EQ(controllerInstances, 0);
}

}  // namespace
}  // namespace reefdesk::test
