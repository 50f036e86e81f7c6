// Finding units, instances, selection, reading and commands of a device.
#include <gtest/gtest.h>

#include <algorithm>

#include "datamodel_fixture.h"

namespace reefdesk::test {
namespace {

using Texts = std::vector<std::string>;

bool Contains(const Texts& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class Devices : public DataModelTest {
 protected:
  // Returns the library's list index held by each instance's descriptor, in instance order: the
  // position in the result is the instance number, the value is the place in the bus list.
  std::vector<int> DeviceIndices(const TMsDevice* device) const {
    std::vector<int> indices;
    for (int i = 0; i < device->GetDeviceCount(); ++i) {
      indices.push_back(device->GetDeviceDescriptor(i)->DeviceIndex);
    }
    return indices;
  }
};

TEST_F(Devices, CompatibilityByModelClientAndGroup) {
  TMsDevice* power = MakeDevice("Ciabatta", 257, 0);
  TMsDevice* boot = MakeDevice("BootLoaders", 0, -1);
  TMsDevice* any = MakeDevice("Tutti", -1, -1);
  // Everything but model and class stays zero, so no other property can decide a case.
  auto unit = [](int model, int deviceClass) {
    krymsbus::TDeviceProperties p{};
    p.Model = static_cast<std::uint16_t>(model);
    p.DeviceClass = static_cast<std::uint8_t>(deviceClass);
    return p;
  };
  struct Case {
    TMsDevice* device;
    krymsbus::TDeviceProperties properties;
    bool compatible;
  } cases[] = {
      {power, unit(257, 0), true}, {power, unit(257, 1), false}, {power, unit(258, 0), false},
      {boot, unit(0, 7), true},    {boot, unit(257, 0), false},  {any, unit(999, 3), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.device->IsCompatibleDevice(&c.properties), c.compatible)
        << c.device->Name() << " model " << c.properties.Model;
  }
  // The class 1 unit that the table shows refused for client 0 is accepted once the device's group
  // is 1.
  power->SetGroup(1);
  const auto classOne = unit(257, 1);
  EXPECT_TRUE(power->IsCompatibleDevice(&classOne));
}

// A value out of range is dropped and the old one stays; it is not clamped. 70000 does not fit the
// 16-bit model and 256 does not fit the one-byte class. The group was never set, so -1 is what a
// new device starts with.
TEST_F(Devices, PropertySettersKeepTheirRanges) {
  TMsDevice* device = MakeDevice("Dispositivo", 5, 3);
  device->SetModel(70000);
  device->SetClient(256);
  device->SetGroup(-2);
  EXPECT_EQ(device->GetModel(), 5);
  EXPECT_EQ(device->GetClient(), 3);
  EXPECT_EQ(device->GetGroup(), -1);
}

// The three units take list indices 0, 1 and 2. The device must keep 0 and 2, so its instance 1 is
// the unit at address 3, not the unit at list index 1.
TEST_F(Devices, ConnectTakesOverCompatibleUnitsAndRestoresTheCurrentOne) {
  Bus().AddUnit(1, 257);
  Bus().AddUnit(2, 258);
  Bus().AddUnit(3, 257);
  TMsDevice* power = MakeDevice("Ciabatta", 257);
  ConnectBus();
  // Parks the library on a unit the device will not take over. Connect has to put this index back,
  // whichever units it visits meanwhile.
  Bus().SetCurrentDeviceIndex(1);
  ASSERT_TRUE(power->Connect());
  EXPECT_EQ(DeviceIndices(power), (std::vector<int>{0, 2}));
  EXPECT_EQ(Bus().GetCurrentDeviceIndex(), 1);
  EXPECT_EQ(power->GetDeviceInstance(1)->Address, 3);
}

TEST_F(Devices, FindDevicesSkipsHeldAddressesAndDropsOtherModels) {
  for (auto [address, model] :
       {std::pair{1, 257}, std::pair{2, 258}, std::pair{5, 257}, std::pair{7, 260}}) {
    // Left out of the list made at connection, the units can get into it only when their address
    // is enumerated.
    Bus().AddUnit(address, model).InListAtConnect = false;
  }
  TMsDevice* sensor = MakeDevice("Sensore", 258);
  TMsDevice* power = MakeDevice("Ciabatta", 257);
  Connection.SetMaxAddress(238);
  ConnectBus();
  // The sensor now holds address 2, which the other device's scan must leave out.
  ASSERT_TRUE(sensor->ConnectNewDevice(2));
  // Forgets the calls made for the sensor, so that the absence of EnumerateDevice(2) speaks for
  // the scan alone.
  Bus().ClearLog();
  ASSERT_TRUE(power->FindDevices());
  const Texts calls = Bus().CallTexts();
  EXPECT_FALSE(Contains(calls, "EnumerateDevice(2)"));
  EXPECT_TRUE(Contains(calls, "EnumerateDevice(238)"));
  // Unit 7 answers with model 260, which the scanning device does not accept. Its fresh list entry
  // must go at once, in the very next call, while it is still the library's current device.
  const auto seven = std::find(calls.begin(), calls.end(), "EnumerateDevice(7)");
  ASSERT_NE(seven, calls.end());
  EXPECT_EQ(*(seven + 1), "DeleteCurrentDevice()");
  // The scan keeps addresses 1 and 5. The bus list holds these two and the sensor's address 2,
  // hence three.
  EXPECT_EQ(power->GetDeviceCount(), 2);
  EXPECT_EQ(Bus().GetDeviceCount(), 3);
  // The scan runs with the short answer timeout, and the longer one is in force again when it
  // ends.
  EXPECT_EQ(Bus().Settings, (Texts{"SetAnswerTimeout(50)", "SetAnswerTimeout(500)"}));
}

// Three bytes are too few, so none of them may reach the descriptor, although the model bytes 0x03
// 0x01 are among them. Connect succeeds all the same.
TEST_F(Devices, ABootLoaderIdentityTooShortIsNoIdentity) {
  Bus().AddUnit(4, 0).BootIdentity = {1, 0x03, 0x01};
  TMsDevice* boot = MakeDevice("BootLoaders", 0, -1);
  ConnectBus();
  ASSERT_TRUE(boot->Connect());
  const TDeviceDescriptor& b = *boot->GetDeviceDescriptor(0);
  EXPECT_EQ(b.BootStatus, 0);
  EXPECT_EQ(b.AppModel, 0);
}

TEST_F(Devices, BootLoaderUnitsCarryTheirIdentityAndBufferLength) {
  TFakeUnit& loader = Bus().AddUnit(4, 0);
  loader.BootIdentity = {0, 0x03, 0x01, 9, 0x25, 7};
  loader.BufferLength = 64;
  Bus().AddUnit(5, 257);
  TMsDevice* boot = MakeDevice("BootLoaders", 0, -1);
  TMsDevice* power = MakeDevice("Ciabatta", 257);
  ConnectBus();
  ASSERT_TRUE(boot->Connect());
  ASSERT_TRUE(power->Connect());
  const TDeviceDescriptor& b = *boot->GetDeviceDescriptor(0);
  // The model is stored low byte first in bytes 1 and 2: 0x03 and 0x01 give 0x0103, which is 259.
  EXPECT_EQ(b.AppModel, 259);
  EXPECT_EQ(b.HardwareKind, 0x25);
  EXPECT_EQ(b.BootByte3, 9);
  EXPECT_EQ(b.BootByte5, 7);
  EXPECT_EQ(b.BufferLength, 64);
  const TDeviceDescriptor& p = *power->GetDeviceDescriptor(0);
  EXPECT_EQ(p.BufferLength, 0);  // command 9 unanswered
  EXPECT_EQ(p.AppModel, 0);
  // Command 30 must go out once, to the unit of model 0 at address 4. The ordinary unit at address
  // 5 is connected too and must not be asked.
  int command30 = 0;
  for (const TFakeCall& call : Bus().Calls) {
    if (call.Text.rfind("SendCommand(30,", 0) == 0) {
      ++command30;
      EXPECT_EQ(call.Address, 4);
    }
  }
  EXPECT_EQ(command30, 1);
}

TEST_F(Devices, SelectionByIndexAndByAddress) {
  Bus().AddUnit(10, 257);
  Bus().AddUnit(11, 257);
  TMsDevice* power = MakeDevice("Ciabatta", 257);
  ConnectBus();
  ASSERT_TRUE(power->Connect());
  power->SetSelectedDevice(0);
  power->SetSelectedDevice(2);  // the instance count: nothing changes
  EXPECT_EQ(power->GetSelectedAddress(), 10);

  power->SetSelectedAddress(11);
  EXPECT_EQ(power->GetSelectedDevice(), 1);
  power->SetSelectedAddress(239);  // outside the bus: nothing
  EXPECT_EQ(power->GetSelectedDevice(), 1);
  EXPECT_TRUE(Errors.empty());
  // Address 12 is within the bus range but no instance has it, so this miss is reported, unlike
  // 239 above, which is ignored silently.
  power->SetSelectedAddress(12);
  EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"Ciabatta", mceAddressNotFound, 0}}));
  // SelectIfValidAddress answers the same miss with false and reports nothing, which is why the
  // error count below is still one.
  EXPECT_FALSE(power->SelectIfValidAddress(12));
  EXPECT_TRUE(power->SelectIfValidAddress(10));
  EXPECT_EQ(Errors.size(), 1u);

  power->GetDeviceDescriptor(1)->DeviceIndex = 9;  // the library no longer has it
  // The bus list has two units, so index 9 cannot be made current. The device then ends with no
  // selection instead of staying on the instance it had.
  power->SetSelectedDevice(1);
  EXPECT_EQ(power->GetSelectedDevice(), -1);
  EXPECT_EQ(power->GetSelectedAddress(), -1);
}

// The six units take indices 0 to 5, with the boot loader at 3. Deleting it moves later units down
// by one: the power device goes from 0, 2, 5 to 0, 2, 4 and the sensor from 1, 4 to 1, 3. Without
// this, both would address the wrong unit or none.
TEST_F(Devices, DeletingAUnitRealignsTheIndicesOfEveryDevice) {
  for (auto [address, model] : {std::pair{1, 257}, std::pair{2, 258}, std::pair{3, 257},
                                std::pair{4, 0}, std::pair{5, 258}, std::pair{6, 257}}) {
    Bus().AddUnit(address, model);
  }
  TMsDevice* power = MakeDevice("Ciabatta", 257);
  TMsDevice* sensor = MakeDevice("Sensore", 258);
  TMsDevice* boot = MakeDevice("BootLoaders", 0, -1);
  ConnectBus();
  for (TMsDevice* device : {power, sensor, boot}) ASSERT_TRUE(device->Connect());
  boot->SetSelectedDevice(0);
  ASSERT_EQ(boot->GetDeviceDescriptor(0)->DeviceIndex, 3);
  boot->DeleteSelectedDevice();
  EXPECT_EQ(boot->GetDeviceCount(), 0);
  EXPECT_EQ(boot->GetSelectedDevice(), -1);
  EXPECT_EQ(DeviceIndices(power), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(DeviceIndices(sensor), (std::vector<int>{1, 3}));
  EXPECT_EQ(Bus().GetDeviceCount(), 5);
}

TEST_F(Devices, DeletingAnInstanceTakesItsRecordsWithIt) {
  for (int address : {1, 2, 3}) {
    // The memory of each unit's item is its own address, so a value read tells which unit it came
    // from.
    Bus().AddUnit(address, 257).Items[1] = TFakeItem::Single(1);
    Bus().UnitAt(address)->Items[1].Memory = {static_cast<std::uint8_t>(address)};
  }
  TMsDevice* power = MakeDevice("Ciabatta", 257);
  TMsBaseData* item = MakeItem(power, "Stato", 1, 1);
  ConnectAndRead(power);
  power->SetSelectedDevice(1);
  power->DeleteSelectedDevice();
  // The item's records run parallel to the device's instances. Once the middle one is gone,
  // instance 1 is the unit at address 3 and must show 3; a record left behind would show 2.
  ASSERT_EQ(item->GetInstanceCount(), 2);
  power->SetSelectedDevice(1);
  EXPECT_EQ(power->GetSelectedAddress(), 3);
  EXPECT_EQ(item->GetValue(), 3);
}

// Virtual instances need no bus: nothing is connected here. Their index is simply their position,
// and the client of -1 appears as 0xFF in the one-byte class.
TEST_F(Devices, VirtualInstances) {
  TMsDevice* light = MakeDevice("DimmerLuce", 261, -1);
  EXPECT_FALSE(light->CreateVirtualDevices(0));
  EXPECT_EQ(light->GetDeviceCount(), 0);
  ASSERT_TRUE(light->CreateVirtualDevices(2));
  EXPECT_TRUE(light->GetVirtual());
  EXPECT_EQ(light->GetSelectedDevice(), 0);
  EXPECT_EQ(light->GetSelectedAddress(), 0);
  EXPECT_EQ(light->GetDeviceDescriptor(1)->DeviceIndex, 1);
  EXPECT_EQ(light->GetDeviceInstance(1)->Model, 261);
  EXPECT_EQ(light->GetDeviceInstance(1)->DeviceClass, 0xFF);
  light->SetSelectedDevice(1);
  EXPECT_EQ(light->GetSelectedDevice(), 1);
  light->DeleteSelectedDevice();
  EXPECT_EQ(light->GetDeviceCount(), 1);
}

// The device's one item is volatile, so InitData has nothing to read: it returns false without a
// single bus call.
TEST_F(Devices, InitDataSkipsVolatileItems) {
  Bus().AddUnit(1, 257).Items[1] = TFakeItem::Single(1);
  TMsDevice* power = MakeDevice("Ciabatta", 257);
  MakeItem(power, "Stato", 1, 1)->Volatile = true;
  ConnectBus();
  ASSERT_TRUE(power->Connect());
  Bus().ClearLog();
  EXPECT_FALSE(power->InitData());
  EXPECT_TRUE(Bus().Calls.empty());
}

// The device's flag is a view over its items. It reads true with no items, false while none of the
// three allows the write, and true once the setter has passed the value on to them.
TEST_F(Devices, AllowDataIncongrousWriteSpansEveryItem) {
  TMsDevice* power = MakeDevice("Ciabatta", 257);
  EXPECT_TRUE(power->GetAllowDataIncongrousWrite());  // no items
  for (int code : {1, 2, 3}) MakeItem(power, "Item" + std::to_string(code), code, 1);
  EXPECT_FALSE(power->GetAllowDataIncongrousWrite());
  power->SetAllowDataIncongrousWrite(true);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(power->GetData(i)->AllowIncongrousWrite);
  EXPECT_TRUE(power->GetAllowDataIncongrousWrite());
}

TEST_F(Devices, CommandsAndAddressChangeGoToTheSelectedUnit) {
  Bus().AddUnit(1, 257);
  Bus().AddUnit(2, 257);
  TMsDevice* power = MakeDevice("Ciabatta", 257);
  ConnectBus();
  ASSERT_TRUE(power->Connect());
  power->SetSelectedDevice(0);
  Bus().SetCurrentDeviceIndex(1);  // someone else moved the library on
  Bus().ClearLog();
  unsigned char buffer[4] = {98};
  int length = 1;
  EXPECT_FALSE(power->SendCommand(2, buffer, &length, 4));  // the fake rejects command 2
  // The result does not matter here, only the target: the device must make its selected unit
  // current again before sending, or the command would reach address 2.
  EXPECT_EQ(Bus().Calls.back().Address, 1);
  EXPECT_TRUE(power->ChangeDeviceAddress(9));
  // The selection follows the unit to its new address, and the library is resynchronised as the
  // last step.
  EXPECT_EQ(power->GetSelectedAddress(), 9);
  EXPECT_EQ(Bus().CallTexts().back(), "ResyncCurrentDevice()");
  EXPECT_FALSE(power->ChangeDeviceAddress(239));
}

TEST_F(Devices, FirmwareDownloadIsForwardedAndRefusedWithoutConnection) {
  Bus().AddUnit(1, 0);
  TMsDevice* boot = MakeDevice("BootLoaders", 0, -1);
  const auto progress = [](int, int) { return true; };
  std::string image = ":10000000\n";
  krymsbus::TStream stream{
      &image,
      [](void* context, std::int64_t position, void* buffer, std::int64_t count) -> std::int64_t {
        const auto& text = *static_cast<std::string*>(context);
        const auto left = static_cast<std::int64_t>(text.size()) - position;
        // A position past the end gives zero bytes, not a negative count. With the 10-character
        // image, 4 bytes asked at position 8 give 2, and at position 12 they give 0.
        const std::int64_t n = std::min(count, std::max<std::int64_t>(left, 0));
        std::copy_n(text.data() + position, n, static_cast<char*>(buffer));
        return n;
      }};
  EXPECT_EQ(boot->UpgradeFirmware(&stream, false, progress), kUpgradeNotConnected);
  ConnectBus();
  ASSERT_TRUE(boot->Connect());
  int steps = 0;
  // The callback returns true every time, so it counts the progress steps without stopping the
  // download.
  EXPECT_EQ(boot->UpgradeFirmware(&stream, true, [&](int, int) { return ++steps > 0; }), 0);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(Bus().CallTexts().back(), "UpgradeFirmware(" + image + ",1)");
  // A progress callback that returns false stops the download, which the caller sees as a result
  // other than 0.
  EXPECT_EQ(boot->UpgradeFirmware(&stream, true, [](int, int) { return false; }), 9);
}

}  // namespace
}  // namespace reefdesk::test

namespace reefdesk::test {
namespace {

// One refresh notification, compared as a whole so that a test can check order and parameters
// together.
struct TRefresh {
  std::string Sender;
  int Operation, Param1, Param2;
  bool operator==(const TRefresh&) const = default;
};

class DeviceReading : public DataModelTest {
 protected:
  void SetUp() override {
    // Both units hold a two-byte value and three one-byte elements, 5 bytes in all. The progress
    // figures in the tests rest on these sizes.
    for (int address : {1, 2}) {
      TFakeUnit& unit = Bus().AddUnit(address, 258);
      unit.Items[1] = TFakeItem::Single(2);
      unit.Items[2] = TFakeItem::Vector(3, 1);
    }
    Sensor = MakeDevice("Sensore", 258);
    MakeItem(Sensor, "Valore", 1, 2);
    MakeItem(Sensor, "Nomi", 2, 1, 3);
    ConnectBus();
    ASSERT_TRUE(Sensor->Connect());
    Sensor->SetSelectedDevice(0);
    // Hooked up after connecting and selecting, so that just the reads made by a test are
    // recorded.
    List.OnRefresh = [this](TComponent& sender, TRefreshOperation operation, int p1, int p2) {
      Refreshes.push_back({sender.Name(), operation, p1, p2});
    };
    Bus().ClearLog();
  }
  TMsDevice* Sensor = nullptr;
  std::vector<TRefresh> Refreshes;
};

TEST_F(DeviceReading, ReadOfAllInstancesReportsItsProgress) {
  EXPECT_TRUE(Sensor->LoadAllDeviceData());
  // The device start gives the total bytes and the instance count, 2 x 5 = 10 and 2. An instance
  // start gives its 5 bytes and its number, and the items report 2 and 3 bytes.
  EXPECT_EQ(Refreshes, (std::vector<TRefresh>{{"Sensore", roDeviceReadStart, 10, 2},
                                              {"Sensore", roInstanceReadStart, 5, 0},
                                              {"Valore", roDataRead, 2, 0},
                                              {"Nomi", roDataRead, 3, 0},
                                              {"Sensore", roInstanceReadEnd, 0, 0},
                                              {"Sensore", roInstanceReadStart, 5, 1},
                                              {"Valore", roDataRead, 2, 0},
                                              {"Nomi", roDataRead, 3, 0},
                                              {"Sensore", roInstanceReadEnd, 0, 1},
                                              {"Sensore", roDeviceReadEnd, 0, 0}}));
  // Reading went on to instance 1, so the earlier selection has to be put back at the end.
  EXPECT_EQ(Sensor->GetSelectedDevice(), 0);
  EXPECT_TRUE(Sensor->GetDataRead());
}

TEST_F(DeviceReading, AbortModeTwoSkipsTheRestOfTheInstance) {
  Bus().FailNext("GetData", krymsbus::mbeNothingReceived);  // the first unit's first item
  // Replaces the rig's handler, so it has to record the error itself besides setting the abort
  // mode.
  List.OnError = [&](TComponent& sender, TMsComponentErrorCode code, int busError,
                     TAbortMode& abort) {
    Errors.push_back({sender.Name(), code, busError});
    abort = 2;
  };
  EXPECT_TRUE(Sensor->LoadAllDeviceData());
  std::vector<int> addresses;
  for (const TFakeCall& call : Bus().Calls) addresses.push_back(call.Address);
  // Unit 1 is asked once: its first item fails and its second is skipped. Unit 2 is still read in
  // full, with two calls.
  EXPECT_EQ(addresses, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(Errors.size(), 1u);
}

}  // namespace
}  // namespace reefdesk::test
