// The main window over a data module joined, through the real bus library,
// to the simulated system of a fixture, with every unit read: a real
// connection, whose readings the tests then push through the display
// routines as the poll would.
#pragma once

#include <QTest>

#include "simulated_system.h"
#include "window_fixture.h"

namespace reefdesk::test {

class ConnectedWindowTest : public WindowTest {
 protected:
  explicit ConnectedWindowTest(const std::string& fixture = "full-system.json",
                               const TSimulatedSystem::TFixturePatch& patch = {})
      : System(fixture, TJoin::AsMaster, patch) {}

  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(System.Error(), "");
  }

  // Item code of the controller holds value when the system is read.
  void SetControllerItem(std::uint16_t code, const std::vector<std::uint8_t>& value) {
    ASSERT_TRUE(System.Simulator().setItemValue(kControllerAddress, code, value));
  }

  // Joins the bus, reads every unit and makes the window.
  void ConnectAndShow() {
    THydroDataModule& module = MakeModule();
    System.Aim(*module.KryMsConnection);
    ASSERT_TRUE(module.KryMsConnection->ConnectToBus());
    for (TMsDevice* device :
         {module.Master, module.Ciabatta, module.Sensore, module.Pompa, module.ModuloSMS,
          module.DimmerLuce, module.DimmerPompe, module.ModuloEthernet}) {
      if (device->Connect()) {
        ASSERT_TRUE(device->InitData()) << device->Name();
      }
    }
    module.Master->SetSelectedDevice(0);
    ASSERT_TRUE(module.IsConnected());
    MakeWindow();
    Window->resize(1000, 700);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }

  static constexpr std::uint8_t kControllerAddress = 238;
  TSimulatedSystem System;
};

}  // namespace reefdesk::test
