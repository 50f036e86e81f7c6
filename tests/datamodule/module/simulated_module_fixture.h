// A data module connected over the real bus library to the simulated system
// of a fixture.
#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data_module_fixture.h"
#include "simulated_system.h"

namespace reefdesk::test {

inline constexpr std::uint16_t kControllerModel = 256;

// The bus address of a system's controller; 0 when it has none.
inline std::uint8_t ControllerAddressOf(const unitsim::SystemFixture& system) {
  for (const auto& unit : system.units) {
    if (unit->identity.model == kControllerModel) return unit->address();
  }
  return 0;
}

// Makes the data list record its errors as "component code.busError" in
// errors instead of raising them.
inline void RecordDataListErrors(TKryDataList& list, std::vector<std::string>& errors) {
  list.OnError = [&errors](TComponent& sender, TMsComponentErrorCode code, int busError,
                           TAbortMode&) {
    errors.push_back(sender.Name() + " " + std::to_string(code) + "." + std::to_string(busError));
  };
}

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

  // An item's bytes as the simulated unit at address holds them; none when
  // it has no such item.
  std::vector<std::uint8_t> UnitBytes(int address, int code) {
    return System.Simulator()
        .itemValue(static_cast<std::uint8_t>(address), static_cast<std::uint16_t>(code))
        .value_or(std::vector<std::uint8_t>{});
  }

  // The frames from the PC to the unit at address since entry `from` of the
  // log that write item code (write types 24 and 26: an element or a run).
  std::vector<std::string> ItemWritesTo(std::size_t from, int address, int code) {
    std::vector<std::string> writes;
    const auto log = System.Simulator().frameLog();
    for (std::size_t i = from; i < log.size(); ++i) {
      std::istringstream words(log[i].text);
      std::string direction, to, length, type, item;
      words >> direction >> to >> length >> type >> item;
      if (direction != "pc>" || to != std::to_string(address)) continue;
      if ((type == "18" || type == "1A") && std::stoi(item, nullptr, 16) == code) {
        writes.push_back(log[i].text);
      }
    }
    return writes;
  }

  TSimulatedSystem System;
};

// The simulated system with its controller read, the data list's errors
// recorded instead of raised.
class SimulatedControllerTest : public SimulatedModuleTest {
 protected:
  using SimulatedModuleTest::SimulatedModuleTest;

  void SetUp() override {
    SimulatedModuleTest::SetUp();
    if (HasFatalFailure()) return;
    Module->KryDataList->OnError = [this](TComponent& sender, TMsComponentErrorCode code, int,
                                          TAbortMode&) {
      DataListErrors.push_back(sender.Name() + " " + std::to_string(code));
    };
    ASSERT_TRUE(Module->Master->Connect());
    ASSERT_TRUE(Module->Master->LoadAllDeviceData());
  }

  // The controller's item as the simulator holds it; none when it has none.
  std::optional<unitsim::Bytes> ControllerItem(std::uint16_t code) {
    return System.Simulator().itemValue(ControllerAddressOf(System.Fixture()), code);
  }

  // The frames the PC sent to the address, from entry `from` of the log on.
  std::vector<std::string> FramesTo(std::size_t from, int address) {
    std::vector<std::string> frames;
    const auto log = System.Simulator().frameLog();
    const std::string prefix = "pc> " + std::to_string(address) + " ";
    for (std::size_t i = from; i < log.size(); ++i) {
      if (log[i].text.rfind(prefix, 0) == 0) frames.push_back(log[i].text);
    }
    return frames;
  }
  std::size_t LogSize() { return System.Simulator().frameLog().size(); }

  std::vector<std::string> DataListErrors;
};

// The patch that leaves the controller alone on the line.
inline void ControllerAlone(unitsim::SystemFixture& system) {
  std::erase_if(system.units,
                [](const auto& unit) { return unit->identity.model != kControllerModel; });
}

}  // namespace reefdesk::test
