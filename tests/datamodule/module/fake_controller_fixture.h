// A data module connected over the fake bus library to a controller (and the
// units a test adds), whose data items the test describes and fills; the
// module's tables are read from it item by item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_module_fixture.h"
#include "fake_bus.h"

namespace reefdesk::test {

class FakeControllerTest : public DataModuleTest {
 protected:
  static constexpr int kControllerAddress = 1;

  void SetUp() override {
    DataModuleTest::SetUp();
    THydroDataModule& module = Make();
    module.KryMsConnection->SetLibraryDirectory(FAKE_BUS_GOOD_DIR);
    ASSERT_TRUE(module.KryMsConnection->LoadDll());
    Bus = static_cast<TFakeBus*>(module.KryMsConnection->MsBusComObject());
    ASSERT_NE(Bus, nullptr);
    Controller = &Bus->AddUnit(kControllerAddress, 256, 0);
    module.KryDataList->OnError = [this](TComponent& sender, TMsComponentErrorCode code, int,
                                         TAbortMode&) {
      Errors.push_back(sender.Name() + " " + std::to_string(code));
    };
  }

  // Joins the bus and takes the units in; call after describing the items.
  void Connect() {
    ASSERT_TRUE(Module->KryMsConnection->ConnectToBus());
    ASSERT_TRUE(Module->Master->Connect());
  }

  // A vector of records of the given size on a unit, holding bytes.
  static void Describe(TFakeUnit& unit, unsigned code, int count, int size,
                       std::vector<std::uint8_t> bytes, bool structured = true) {
    TFakeItem& item = unit.Item(code);
    item = TFakeItem::Vector(count, size);
    item.Structured = structured;
    bytes.resize(item.Memory.size());
    item.Memory = std::move(bytes);
  }

  static void Read(TMsBaseData* item) {
    ASSERT_TRUE(item->LoadCurrentDeviceData()) << item->Name();
  }

  // The requests that write to a unit.
  int Writes() const {
    int writes = 0;
    for (const std::string& call : Bus->CallTexts()) writes += call.rfind("Set", 0) == 0 ? 1 : 0;
    return writes;
  }

  TFakeBus* Bus = nullptr;
  TFakeUnit* Controller = nullptr;
  std::vector<std::string> Errors;
};

}  // namespace reefdesk::test
