// A data module over the fake bus with a controller whose definition tables
// a test writes as records, and units of each kind at the addresses it names.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data_module_fixture.h"
#include "fake_bus.h"

namespace reefdesk::test {

// Serial codes of the controller's tables.
enum TControllerCode : unsigned {
  kSlaveIds = 2,
  kNames = 4,
  kPowerUnits = 10,
  kSensors = 11,
  kPumpUnits = 29,
  kOldKeys = 31,
  kSmsModule = 37,
  kDimmerLights = 39,
  kEthernetModule = 40,
  kNewKeys = 42,
  kComplexTimes = 43,
  kSequences = 58,
  kDimmerPumps = 62,
};

// Public, so that the case tables of a test can set up through it.
class TablesOverFakeBus : public DataModuleTest {
 public:
  static constexpr int kControllerAddress = 30;

  void SetUp() override {
    DataModuleTest::SetUp();
    Fresh();
  }

  // A new data module over a new fake bus with only the controller on it.
  void Fresh() {
    Module.reset();
    Errors.clear();
    THydroDataModule& module = Make();
    module.KryMsConnection->SetLibraryDirectory(FAKE_BUS_GOOD_DIR);
    ASSERT_TRUE(module.KryMsConnection->LoadDll());
    Bus = static_cast<TFakeBus*>(module.KryMsConnection->MsBusComObject());
    ASSERT_NE(Bus, nullptr);
    Controller = &Bus->AddUnit(kControllerAddress, 256);
    Controller->Properties.SessionOpen = 1;
    module.KryDataList->OnError = [this](TComponent& sender, TMsComponentErrorCode code, int,
                                         TAbortMode&) {
      Errors.push_back(sender.Name() + " " + std::to_string(code));
    };
  }

  // IdentificativiSlave with count elements.
  void SlaveIds(int count) { Controller->Items[kSlaveIds] = TFakeItem::Vector(count, 1); }

  // A table of records of one byte per field.
  void Records(unsigned code, const std::vector<std::vector<int>>& records) {
    const int size = static_cast<int>(records.front().size());
    TFakeItem& item = Controller->Items[code] =
        TFakeItem::Vector(static_cast<int>(records.size()), size);
    item.Structured = true;
    item.Memory.clear();
    for (const std::vector<int>& record : records) {
      for (int field : record) item.Memory.push_back(static_cast<std::uint8_t>(field));
    }
  }

  // A table of one record, as the module definitions are.
  void SingleRecord(unsigned code, std::vector<int> record) {
    TFakeItem& item = Controller->Items[code] = TFakeItem::Single(static_cast<int>(record.size()));
    item.Structured = true;
    item.Memory.assign(record.begin(), record.end());
  }

  // NomiDispositivi records: name (Windows-1252 bytes), address, element.
  void Names(const std::vector<std::pair<std::string, std::vector<int>>>& records) {
    TFakeItem& item = Controller->Items[kNames] =
        TFakeItem::Vector(static_cast<int>(records.size()), kNameRecord);
    item.Structured = true;
    item.Memory.clear();
    for (const auto& [name, where] : records) {
      std::vector<std::uint8_t> record(kNameRecord, 0);
      std::copy(name.begin(), name.end(), record.begin());
      record[22] = static_cast<std::uint8_t>(where[0]);
      record[23] = static_cast<std::uint8_t>(where[1]);
      item.Memory.insert(item.Memory.end(), record.begin(), record.end());
    }
  }

  // A unit of a kind, with the one item that makes its device read.
  TFakeUnit& Unit(int address, int model) {
    TFakeUnit& unit = Bus->AddUnit(address, model);
    unit.Items[0] = TFakeItem::Single(1);
    unit.Properties.SessionOpen = 1;
    return unit;
  }

  // Joins the bus and reads the controller and every unit found.
  void ConnectAndRead() {
    ASSERT_TRUE(Module->KryMsConnection->ConnectToBus());
    for (TMsDevice* device :
         {Module->Master, Module->Ciabatta, Module->Sensore, Module->Pompa, Module->ModuloSMS,
          Module->DimmerLuce, Module->DimmerPompe, Module->ModuloEthernet}) {
      if (device->Connect()) device->InitData();
    }
  }

  static constexpr int kNameRecord = 24;
  TFakeBus* Bus = nullptr;
  TFakeUnit* Controller = nullptr;
  std::vector<std::string> Errors;
};

}  // namespace reefdesk::test
