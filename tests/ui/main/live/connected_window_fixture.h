// The main window over a data module joined, through the real bus library,
// to the simulated system of a fixture, with every unit read: a real
// connection, whose readings the tests then push through the display
// routines as the poll would.
#pragma once

#include <QTest>
#include <QToolButton>

#include "simulated_system.h"
#include "window_fixture.h"

namespace reefdesk::test {

class ConnectedWindowTest : public WindowTest {
 protected:
  explicit ConnectedWindowTest(const std::string& fixture = "full-system.json",
                               const TSimulatedSystem::TFixturePatch& patch = {},
                               TJoin join = TJoin::AsMaster)
      : System(fixture, join, patch) {}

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
    ShowWindow();
  }

  // Makes the window and shows it.
  void ShowWindow() {
    MakeWindow();
    Window->resize(1000, 700);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }

  // The window over a data module aimed at the simulated system, both on
  // the test's clock, shown and not yet connected.
  void MakeAimedWindow() {
    THydroDataModule& module = MakeModule();
    module.SetTickClock(Clock);
    System.Aim(*module.KryMsConnection);
    ShowWindow();
  }

  // The user connects with the toolbar button.
  void ClickConnect() {
    Window->Action("ActionConnetti").setEnabled(true);
    QTest::mouseClick(Window->findChild<QToolButton*>("ToolButtonConnetti"), Qt::LeftButton);
  }

  // Connects as the user does; from then on the test runs each poll cycle
  // itself, as the refresh timer would.
  void ConnectForPolling() {
    MakeAimedWindow();
    if (testing::Test::HasFatalFailure()) return;
    ClickConnect();
    ASSERT_TRUE(Module->IsConnected());
    Module->TimerRefresh->stop();
  }

  // One cycle of the poll, then the clock moves on to the next.
  void PollCycle() {
    Module->TimerRefreshTimer();
    Clock.Now += kPollCycleMs;
  }

  static constexpr std::uint8_t kControllerAddress = 238;
  static constexpr std::int64_t kPollCycleMs = 250;
  TSimulatedSystem System;
};

}  // namespace reefdesk::test
