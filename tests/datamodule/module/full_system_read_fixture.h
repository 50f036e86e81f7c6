// The simulated full system, or a variant of it, with every unit found and
// all its items read, the data list's errors recorded instead of raised.
#pragma once

#include <string>
#include <vector>

#include "simulated_module_fixture.h"

namespace reefdesk::test {

class FullSystemReadTest : public SimulatedModuleTest {
 protected:
  explicit FullSystemReadTest(const TSimulatedSystem::TFixturePatch& patch = {})
      : SimulatedModuleTest("full-system.json", TJoin::AsMaster, patch) {}

  void SetUp() override {
    SimulatedModuleTest::SetUp();
    if (HasFatalFailure()) return;
    TKryDataList& list = *Module->KryDataList;
    RecordDataListErrors(list, Errors);
    for (int i = 0; i < list.GetDeviceCount(); ++i) {
      TMsDevice* device = list.GetDevice(i);
      if (!device->Connect() || device->GetDeviceCount() == 0) continue;
      ASSERT_TRUE(device->InitData()) << device->Name();
      ASSERT_TRUE(device->LoadAllDeviceData()) << device->Name();
      Instances += device->GetDeviceCount();
    }
  }

  std::vector<std::string> Errors;
  int Instances = 0;
};

}  // namespace reefdesk::test
