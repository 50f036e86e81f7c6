// The data model end to end: the real bus library loaded by the connection
// from its folder, the small simulated system on a pseudo-terminal. Each kind
// of unit has its device; the sensor unit's items are declared by code only,
// so that their shapes come from the unit itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/data_item.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"
#include "datamodel/transformations.h"
#include "simulated_system.h"

namespace reefdesk::test {
namespace {

using unitsim::Bytes;

constexpr int kSensorModel = 258;
constexpr int kControllerModel = 256;

// The value of element `index` of a unit's raw item bytes, decoded here on
// its own so that the model's decoding is checked against it.
std::int64_t DecodeElement(const Bytes& bytes, std::size_t index, int width, bool bigEndian,
                           bool isSigned) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) {
    const std::size_t at = index * width + (bigEndian ? i : width - 1 - i);
    value = value << 8 | bytes.at(at);
  }
  const std::uint64_t sign = std::uint64_t{1} << (8 * width - 1);
  if (isSigned && (value & sign) != 0) return static_cast<std::int64_t>(value) - 2 * sign;
  return static_cast<std::int64_t>(value);
}

double ElementValue(TMsBaseData& item, int index) {
  return item.GetDataKind() == dkSingle ? item.GetValue() : item.GetVectorElement(index);
}

class DataModelEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(System.Error(), "");
    System.Aim(Connection);
    List.SetConnection(&Connection);
    List.OnError = [this](TComponent& sender, TMsComponentErrorCode code, int busError,
                          TAbortMode&) {
      Errors.push_back(sender.Name() + ": " + std::to_string(code) + "." +
                       std::to_string(busError));
    };
    for (const auto& unit : System.Fixture().units) {
      const int model = unit->identity.model;
      if (Devices.count(model) != 0) continue;
      auto* device = new TMsDevice("Model" + std::to_string(model), &List);
      device->SetModel(model);
      device->SetClient(-1);
      Devices[model] = device;
    }
  }

  const unitsim::Unit& FixtureUnit(int model) const {
    for (const auto& unit : System.Fixture().units) {
      if (unit->identity.model == model) return *unit;
    }
    throw std::logic_error("no unit of model " + std::to_string(model));
  }

  // An item of the device for each item of its unit in the fixture, known
  // by its code alone.
  void DeclareItemsOf(const unitsim::Unit& unit) {
    for (const auto& [code, item] : unit.items) {
      auto* data = new TMsBaseData(item.name, Devices.at(unit.identity.model));
      data->SetSerialCode(code);
      data->SetAutoDetectData(true);
    }
  }

  TMsBaseData* ItemNamed(int model, const std::string& name) {
    TMsDevice* device = Devices.at(model);
    for (int i = 0; i < device->GetDataCount(); ++i) {
      if (device->GetData(i)->Name() == name) return device->GetData(i);
    }
    return nullptr;
  }

  // Connects as bus master and lets every device take over its units.
  void Connect() {
    ASSERT_TRUE(Connection.ConnectToBus()) << "bus error " << Connection.GetLastError();
    for (const auto& [model, device] : Devices) ASSERT_TRUE(device->Connect()) << model;
  }

  Bytes UnitBytes(int model, std::uint16_t code) {
    return System.Simulator().itemValue(FixtureUnit(model).identity.address, code).value();
  }

  TSimulatedSystem System{"small-system.json", TJoin::AsMaster};
  // Transformations outlive the items that use them.
  TLinearTransformation Hundredths{"Hundredths"};
  TLinearTransformation Tenths{"Tenths"};
  TLinearTransformation CountedFromOne{"CountedFromOne"};
  TKryMsConnection Connection{"KryMsConnection"};
  TKryDataList List{"KryDataList"};
  std::map<int, TMsDevice*> Devices;  // owned by the list
  std::vector<std::string> Errors;
};

TEST_F(DataModelEndToEnd, EveryUnitIsFoundByTheDeviceOfItsKind) {
  ASSERT_TRUE(Connection.LoadDll());
  krymsbus::TFileVersionData version{};
  ASSERT_NE(Connection.GetDllVersion(&version), 0);
  EXPECT_GE(version.Major, 4u);

  Connect();
  std::map<int, std::set<std::pair<int, int>>> expected;  // model: (address, identifier)
  for (const auto& unit : System.Fixture().units) {
    expected[unit->identity.model].insert({unit->identity.address, unit->identity.deviceId});
  }
  EXPECT_EQ(Connection.GetDeviceCount(), static_cast<int>(System.Fixture().units.size()));
  for (const auto& [model, device] : Devices) {
    std::set<std::pair<int, int>> found;
    for (int i = 0; i < device->GetDeviceCount(); ++i) {
      const krymsbus::TDeviceProperties* unit = device->GetDeviceInstance(i);
      ASSERT_NE(unit, nullptr);
      EXPECT_EQ(unit->Model, model);
      found.insert({unit->Address, unit->DeviceId});
    }
    EXPECT_EQ(found, expected[model]) << device->Name();
  }
  for (const auto& unit : System.Fixture().units) {
    EXPECT_TRUE(List.IsDeviceAddressConnected(unit->identity.address)) << unit->identity.name;
  }
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(DataModelEndToEnd, SensorItemsAreDetectedAndReadAsTheUnitHoldsThem) {
  const unitsim::Unit& sensor = FixtureUnit(kSensorModel);
  DeclareItemsOf(sensor);
  Connect();
  TMsDevice& device = *Devices.at(kSensorModel);
  ASSERT_EQ(device.GetDeviceCount(), 1);
  ASSERT_TRUE(device.InitData());

  ASSERT_EQ(device.GetDataCount(), static_cast<int>(sensor.items.size()));
  for (int i = 0; i < device.GetDataCount(); ++i) {
    TMsBaseData& item = *device.GetData(i);
    const unitsim::DataItem& held =
        sensor.items.at(static_cast<std::uint16_t>(item.GetSerialCode()));
    SCOPED_TRACE(item.Name());
    EXPECT_TRUE(item.GetDefined());
    EXPECT_TRUE(item.GetLoaded());
    EXPECT_EQ(item.GetDataSize(), held.elementSize);
    EXPECT_EQ(item.DataSigned, held.isSigned);
    EXPECT_EQ(static_cast<int>(item.GetDataKind()), static_cast<int>(held.shape));
    EXPECT_EQ(item.GetDetectedDimensionX(), held.columns);
    EXPECT_EQ(item.GetDetectedDimensionY(), held.rows);
    const Bytes memory = UnitBytes(kSensorModel, held.code);
    EXPECT_EQ(item.GetInstance(0)->Block, memory);
    for (std::size_t e = 0; e < held.elementCount(); ++e) {
      const auto raw =
          DecodeElement(memory, e, held.elementSize, sensor.identity.bigEndian, held.isSigned);
      ASSERT_EQ(ElementValue(item, static_cast<int>(e)), static_cast<double>(raw)) << e;
    }
  }
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(DataModelEndToEnd, ValuesWrittenInUserUnitsReachTheUnitAsRawBytes) {
  DeclareItemsOf(FixtureUnit(kSensorModel));
  DeclareItemsOf(FixtureUnit(kControllerModel));
  TMsBaseData& readings = *ItemNamed(kSensorModel, "ValoreSensore");
  TMsBaseData& sampling = *ItemNamed(kSensorModel, "TempoCampionamento");
  TMsBaseData& names = *ItemNamed(kControllerModel, "NomiDispositivi");
  // The program's record layout: a name of 22 characters, address, element.
  names.SetStructure(true);
  TMsStructure& layout = *names.GetStructureData();
  layout.Add()->SetArrayElements(22);
  layout.Add();
  layout.Add()->SetTransformation(&CountedFromOne);
  Hundredths.CoeffD = 100;
  Tenths.CoeffD = 10;
  CountedFromOne.CoeffB = 1;
  sampling.SetTransformation(&Hundredths);
  readings.SetTransformation(&Tenths);
  Connect();
  ASSERT_TRUE(Devices.at(kSensorModel)->InitData());
  ASSERT_TRUE(Devices.at(kControllerModel)->InitData());
  const Bytes samplingBefore = UnitBytes(kSensorModel, 5);
  const Bytes readingsBefore = UnitBytes(kSensorModel, 0);
  const Bytes namesBefore = UnitBytes(kControllerModel, 4);

  // 4.35 in steps of 0.01 is 435, though 4.35 x 100 is a hair below it;
  // the sensor unit keeps its words most significant byte first.
  sampling.SetVectorElement(7, 4.35);
  Bytes expected = samplingBefore;
  expected[14] = 0x01;
  expected[15] = 0xB3;
  EXPECT_EQ(UnitBytes(kSensorModel, 5), expected);

  readings.SetVectorElement(1, -2.5);
  expected = readingsBefore;
  expected[2] = 0xFF;
  expected[3] = 0xE7;
  EXPECT_EQ(UnitBytes(kSensorModel, 0), expected);

  // A field of the second record, shown to the user counted from one.
  names.SetVectorField(1, 2, 3);
  expected = namesBefore;
  expected[24 + 23] = 2;
  EXPECT_EQ(UnitBytes(kControllerModel, 4), expected);

  // Read back through the model, the values come out as they were written.
  ASSERT_TRUE(Devices.at(kSensorModel)->LoadAllCurrentDeviceData());
  ASSERT_TRUE(names.LoadCurrentDeviceData());
  EXPECT_NEAR(sampling.GetVectorElement(7), 4.35, 1e-12);
  EXPECT_DOUBLE_EQ(readings.GetVectorElement(1), -2.5);
  EXPECT_DOUBLE_EQ(names.GetVectorField(1, 2), 3);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

}  // namespace
}  // namespace reefdesk::test
