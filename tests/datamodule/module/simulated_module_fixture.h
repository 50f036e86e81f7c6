// A data module connected over the real bus library to the simulated system
// of a fixture.
#pragma once

#include <string>

#include "data_module_fixture.h"
#include "simulated_system.h"

namespace reefdesk::test {

class SimulatedModuleTest : public DataModuleTest {
 protected:
  SimulatedModuleTest(const std::string& fixture, TJoin join,
                      const TSimulatedSystem::TFixturePatch& patch = {})
      : System(fixture, join, patch) {}

  void SetUp() override {
    DataModuleTest::SetUp();
    ASSERT_EQ(System.Error(), "");
    THydroDataModule& module = Make();
    System.Aim(*module.KryMsConnection);
    ASSERT_TRUE(module.KryMsConnection->ConnectToBus())
        << "bus error " << module.KryMsConnection->GetLastError();
  }

  TSimulatedSystem System;
};

}  // namespace reefdesk::test
