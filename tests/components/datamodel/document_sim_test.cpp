// The configuration file end to end: the bus library loaded by the
// connection, the simulated small system on a pseudo-terminal, a save, other
// values in the units, and the load that puts the saved ones back.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

#include "connection/kry_ms_connection.h"
#include "datamodel/data_item.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"
#include "datamodel/transformations.h"
#include "item_maker.h"
#include "simulated_system.h"

namespace reefdesk::test {
namespace {

constexpr std::uint8_t kControllerAddress = 20;
constexpr std::uint8_t kSensorAddress = 4;

class DocumentOverTheBus : public ::testing::Test {
 protected:
  // The order matters: the connection is aimed at the simulated system before it connects, and the
  // items are declared before the devices connect and InitData runs. Errors are collected as
  // sender, component code and bus error.
  void SetUp() override {
    ASSERT_EQ(System.Error(), "");
    System.Aim(Connection);
    List.SetConnection(&Connection);
    List.OnError = [this](TComponent& sender, TMsComponentErrorCode code, int busError,
                          TAbortMode&) {
      Errors.push_back(sender.Name() + " " + std::to_string(code) + "." + std::to_string(busError));
    };
    DeclareItems();
    ASSERT_TRUE(Connection.ConnectToBus()) << "bus error " << Connection.GetLastError();
    for (TMsDevice* device : {Controller, Sensor}) {
      ASSERT_TRUE(device->Connect()) << device->Name();
      ASSERT_TRUE(device->InitData()) << device->Name();
      device->SetSelectedDevice(0);
    }
  }

  // GoogleTest calls this even after a failed assertion in SetUp, when there may be no connection
  // to close.
  void TearDown() override {
    if (Connection.GetBusConnected()) Connection.DisconnectFromBus();
  }

  void DeclareItems() {
    Controller->SetModel(256);
    MakeItem(Controller, "TempoScroll", 0, 1);
    Names = MakeItem(Controller, "NomiDispositivi", 4, 1, 4);
    Names->SetStructure(true);
    TStructureItem* name = Names->GetStructureData()->Add();
    name->SetDataType(dtString);
    name->SetArrayElements(22);
    Names->GetStructureData()->Add();  // Indirizzo
    Names->GetStructureData()->Add();  // Elemento
    MakeItem(Controller, "SemicicloMareaM", 12, 2);
    Outputs = MakeItem(Controller, "UsciteManuale", 17, 1, 2, 2);
    Sensor->SetModel(258);
    Tenths.CoeffA = 0.1;
    Readings = MakeItem(Sensor, "ValoreSensore", 0, 2, 4);
    Readings->DataSigned = true;
    Readings->SetTransformation(&Tenths);
  }

  // Asks the simulator for the raw bytes, past the bus and the model, so a comparison shows what
  // the units hold and not what the model believes. The key is address and item code; an item
  // without a value gives an empty entry.
  std::map<std::pair<int, int>, unitsim::Bytes> UnitValues() {
    std::map<std::pair<int, int>, unitsim::Bytes> values;
    for (const auto& [address, code] : {std::pair{kControllerAddress, 0},
                                        {kControllerAddress, 4},
                                        {kControllerAddress, 12},
                                        {kControllerAddress, 17},
                                        {kSensorAddress, 0}}) {
      values[{address, code}] = System.Simulator()
                                    .itemValue(address, static_cast<std::uint16_t>(code))
                                    .value_or(unitsim::Bytes{});
    }
    return values;
  }

  // Members are destroyed from the last to the first. The list and the devices it owns therefore
  // go before the transformation they point to, before the connection they use and before the
  // simulated system. The device pointers come after List because their initialisers take its
  // address.
  TSimulatedSystem System{"small-system.json", TJoin::AsMaster};
  TKryMsConnection Connection{"KryMsConnection"};
  TLinearTransformation Tenths{"Decimi"};
  TKryDataList List{"KryDataList"};
  TMsDevice* Controller = new TMsDevice("Controller", &List);  // owned by List
  TMsDevice* Sensor = new TMsDevice("Sensori", &List);
  TMsBaseData* Names = nullptr;
  TMsBaseData* Outputs = nullptr;
  TMsBaseData* Readings = nullptr;
  std::vector<std::string> Errors;
};

TEST_F(DocumentOverTheBus, SavedFileLoadsBackIntoTheUnits) {
  QTemporaryDir folder;
  const std::string path = folder.filePath("system.rdc").toStdString();
  ASSERT_TRUE(List.SaveToFile(path));
  // Taken before the changes, as the state that the load must restore.
  const auto saved = UnitValues();
  EXPECT_DOUBLE_EQ(Readings->GetVectorElement(0), 25.3);

  Names->SetStringInStruct("Luci", 0, 1, 0);
  Outputs->SetMatrixElement(1, 0, 7);
  Readings->SetVectorElement(0, -1.5);
  // Shows that changes have reached the units; otherwise a load that wrote nothing would pass. The
  // reading of -1.5 is -15 in tenths.
  ASSERT_NE(UnitValues(), saved);

  ASSERT_TRUE(List.CheckSystemComposition(path));
  ASSERT_TRUE(List.LoadFromFile(path));
  EXPECT_EQ(UnitValues(), saved);
  // Errors.front() is evaluated only when the check fails, so an empty vector is never asked for
  // its first entry.
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_DOUBLE_EQ(Readings->GetVectorElement(0), 25.3);
  EXPECT_EQ(Names->GetStringInStruct(0, 1, 0), "Sensors");
}

}  // namespace
}  // namespace reefdesk::test
