// The poll of the full simulated system over the real bus library on a clock
// the test moves: each cycle reads only the units its schedule names, feeds
// the main window, and a cycle asked for inside a cycle does not run.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <map>
#include <set>
#include <sstream>

#include "data_module_fixture.h"
#include "manual_tick_clock.h"
#include "simulated_system.h"

namespace reefdesk::test {
namespace {

constexpr const char* kFullSystem = "full-system.json";
constexpr std::int64_t kCycleMs = 250;
constexpr int kBroadcast = 254;  // the clock to every unit

// The main window as the poll feeds it: the calls counted by name.
class TRecordingSink final : public TMainWindowSink {
 public:
  void DisconnectSystem() override { ++Calls["DisconnectSystem"]; }
  void RefreshStatus(int, bool) override { ++Calls["RefreshStatus"]; }
  void ShowSensorValue(int, std::uint8_t, bool) override { ++Calls["ShowSensorValue"]; }
  void ShowPowerUnitOutputs(std::span<const std::int32_t> states, int count) override {
    ++Calls["ShowPowerUnitOutputs"];
    LastOutputs.assign(states.begin(), states.begin() + count);
  }
  void ShowPumpStates(std::span<const std::int32_t>, int) override { ++Calls["ShowPumpStates"]; }
  void UpdateLightStateGrid(int, std::span<const std::int32_t>, std::span<const std::int32_t>,
                            std::span<const std::int32_t>, std::span<const std::int32_t>, int,
                            std::span<const std::int32_t>, std::span<const std::int32_t>,
                            std::span<const std::int32_t>) override {
    ++Calls["UpdateLightStateGrid"];
  }
  void UpdatePumpStateGrid(std::span<const std::int32_t>, std::span<const std::int32_t>,
                           std::span<const std::int32_t>, int) override {
    ++Calls["UpdatePumpStateGrid"];
  }
  bool SaveWaitsForSmsModule() override { return false; }
  void ShowSavePhase(int) override {}
  void SendQueuedSms() override {
    ++Calls["SendQueuedSms"];
    if (DuringSendQueuedSms) DuringSendQueuedSms();
  }
  void ShowFileSystemProgress(int, TUpdateProgressWindow*) override {}

  std::map<std::string, int> Calls;
  std::vector<int> LastOutputs;
  std::function<void()> DuringSendQueuedSms;
};

class PollOverSimulator : public DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    ASSERT_EQ(System.Error(), "");
    Clock.Now = (std::int64_t{1} << 32) - 1000;
    Make().SetTickClock(Clock);
    Module->SetDownloadRandomSeed(11);
    Module->SetMainWindow(&Sink);
    System.Aim(*Module->KryMsConnection);
    ASSERT_TRUE(Module->Connect(2));
    // The test runs each cycle itself.
    Module->TimerRefresh->stop();
  }
  void TearDown() override {
    Module->SetMainWindow(nullptr);
    DataModuleTest::TearDown();
  }

  // The addresses the PC sent frames to during one cycle, by the frame type
  // of each (reads apart from writes).
  std::set<int> CycleAddresses() {
    const std::size_t from = System.Simulator().frameLog().size();
    Module->TimerRefreshTimer();
    Clock.Now += kCycleMs;
    std::set<int> addresses;
    const auto log = System.Simulator().frameLog();
    for (std::size_t i = from; i < log.size(); ++i) {
      std::istringstream words(log[i].text);
      std::string direction;
      int to = -1;
      words >> direction >> to;
      if (direction == "pc>") addresses.insert(to);
    }
    return addresses;
  }

  TSimulatedSystem System{kFullSystem, TJoin::AsMaster};
  TManualTickClock Clock;
  TRecordingSink Sink;
};

std::set<int> Minus(std::set<int> all, const std::set<int>& removed) {
  for (const int address : removed) all.erase(address);
  return all;
}

TEST_F(PollOverSimulator, EachCycleReadsOnlyWhatItsScheduleNames) {
  const std::set<int> powerUnits{0, 1, 2, 3};
  const std::set<int> sensorUnits{4, 5};
  const std::set<int> pumpAndDimmerUnits{6, 7, 8, 9};
  const std::set<int> modules{18, 19};
  std::vector<int> moduleCycles;
  std::vector<int> pumpCycles;
  for (int cycle = 0; cycle < 44; ++cycle) {
    SCOPED_TRACE(cycle);
    const std::set<int> sent = CycleAddresses();
    // Never every unit: no more than one sensor unit outside one-second
    // cycles, and one unit of each pump and dimmer kind at most.
    std::set<int> pumps;
    std::ranges::set_intersection(sent, pumpAndDimmerUnits, std::inserter(pumps, pumps.end()));
    // One-second cycles: more than 1000 ms apart, every fifth of 250 ms.
    if (!pumps.empty()) pumpCycles.push_back(cycle);
    EXPECT_LE(pumps.size(), 3u);  // one dosing, one light and one stream unit
    EXPECT_FALSE(pumps.contains(7) && pumps.contains(8));
    if (sent.contains(18) || sent.contains(19)) moduleCycles.push_back(cycle);
    std::set<int> sensors;
    std::ranges::set_intersection(sent, sensorUnits, std::inserter(sensors, sensors.end()));
    if (pumps.empty()) {
      EXPECT_LE(sensors.size(), 1u);
    }
    // Besides those only the power units (one read, the merge's writes) and
    // the controller.
    const std::set<int> others =
        Minus(Minus(Minus(Minus(sent, powerUnits), sensorUnits), pumpAndDimmerUnits), modules);
    EXPECT_TRUE(Minus(others, {238, kBroadcast}).empty());
  }
  EXPECT_EQ(moduleCycles, (std::vector<int>{0, 11, 22, 33}));
  ASSERT_FALSE(pumpCycles.empty());
  for (const int cycle : pumpCycles) EXPECT_EQ(cycle % 5, 0) << cycle;
  EXPECT_EQ(Sink.Calls["RefreshStatus"], 44);
  EXPECT_EQ(Sink.Calls["ShowPowerUnitOutputs"], 44);
  EXPECT_GT(Sink.Calls["ShowSensorValue"], 0);
  EXPECT_GT(Sink.Calls["ShowPumpStates"], 0);
  EXPECT_GT(Sink.Calls["UpdateLightStateGrid"], 0);
  EXPECT_GT(Sink.Calls["UpdatePumpStateGrid"], 0);
  EXPECT_EQ(Sink.Calls["SendQueuedSms"], 4);
  EXPECT_EQ(Sink.Calls["DisconnectSystem"], 0);
  EXPECT_EQ(Module->KryMsConnection->GetAnswerTimeout(), 500);
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(PollOverSimulator, ACycleAskedForInsideACycleDoesNotRun) {
  int cyclesInside = -1;
  int timeoutInside = 0;
  Sink.DuringSendQueuedSms = [&] {
    // A message box's own loop, open while the timer fires several times.
    const int before = Sink.Calls["RefreshStatus"];
    timeoutInside = Module->KryMsConnection->GetAnswerTimeout();
    Module->TimerRefresh->start();
    QEventLoop box;
    QTimer::singleShot(700, &box, &QEventLoop::quit);
    box.exec();
    Module->TimerRefresh->stop();
    Module->TimerRefreshTimer();
    cyclesInside = Sink.Calls["RefreshStatus"] - before;
  };
  Module->TimerRefreshTimer();
  EXPECT_EQ(cyclesInside, 0);
  EXPECT_EQ(timeoutInside, 50);
  EXPECT_EQ(Sink.Calls["RefreshStatus"], 1);
  EXPECT_EQ(Module->KryMsConnection->GetAnswerTimeout(), 500);
  EXPECT_FALSE(Module->FPollRunning);
}

TEST_F(PollOverSimulator, ALostClockEndsTheConnectionWithTheTimeOutRestored) {
  Sink.DuringSendQueuedSms = nullptr;
  Module->TimerRefreshTimer();
  Clock.Now += 20001;
  // Whichever unit keeps the clock stops answering.
  for (const std::uint8_t address : {0, 1, 2, 3, 238}) {
    System.Simulator().queueFault(address, unitsim::Fault{unitsim::FaultKind::kSilence, 0, 20});
  }
  Module->TimerRefreshTimer();
  EXPECT_EQ(Sink.Calls["DisconnectSystem"], 1);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_NE(Ui.Messages[0].find("(AT)"), std::string::npos);
  EXPECT_EQ(Module->KryMsConnection->GetAnswerTimeout(), 500);
}

}  // namespace
}  // namespace reefdesk::test
