// The line going away while the PC joins the bus: the simulator runs as a
// child process and is killed in the middle of the join. A hung-up line ends
// the join at once with the write error, without spinning on reads that
// return at once. The time and CPU each case took are printed, not asserted.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>

#include "loaded_bus.h"
#include "unitsim_process.h"

namespace krymsbus {
namespace {

using testing::CostMeter;
using testing::CostOfCall;
using testing::LoadedBus;
using testing::UnitsimProcess;

constexpr int kKillWithinMs = 20000;

struct Case {
  const char* name;
  bool controllerRunsBus;
  unsigned connectionTimeoutMs;
  const char* killAtLogLine;  // the simulator dies once its log shows this
};

// Names the case in the test's output.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class LineLost : public ::testing::TestWithParam<Case> {};

std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  std::string identifier;
  for (const char c : std::string(param.param.name)) {
    if (std::isalnum(static_cast<unsigned char>(c))) identifier += c;
  }
  return identifier;
}

TEST_P(LineLost, EndsTheJoinAtOnceWithTheWriteError) {
  const Case& c = GetParam();
  UnitsimProcess simulator;
  std::vector<std::string> arguments;
  if (!c.controllerRunsBus) arguments.push_back("--no-master");
  arguments.push_back(UNITSIM_FIXTURES "/full-system.json");
  std::string error;
  ASSERT_TRUE(simulator.Start(UNITSIM_PROGRAM, arguments, error)) << error;

  LoadedBus bus(BUS_LIBRARY);
  ASSERT_TRUE(bus->SetPortName(simulator.SlavePath().c_str()));
  bus->SetConnectionTimeout(c.connectionTimeoutMs);
  bus->SetMaxSlaveAddress(238);
  bus->SetMinSlaveAddress(0);
  bus->SetEnumerationTimeout(40);

  bool killedOnCue = false;
  std::chrono::steady_clock::time_point killedAt;
  std::thread killer([&] {
    killedOnCue = simulator.AwaitLogLine(c.killAtLogLine, kKillWithinMs);
    killedAt = std::chrono::steady_clock::now();
    simulator.Kill();
  });
  const CostMeter meter;
  const bool connected = bus->ConnectToBus();
  const CostOfCall cost = meter.Stop();
  const auto returnedAt = std::chrono::steady_clock::now();
  killer.join();

  ASSERT_TRUE(killedOnCue) << "the log never showed '" << c.killAtLogLine << "'";
  EXPECT_FALSE(connected);
  EXPECT_EQ(bus->GetLastError(), mbeWriteFailed);
  EXPECT_FALSE(bus->GetBusConnected());
  EXPECT_FALSE(bus->IsPortOpen());
  EXPECT_EQ(bus->GetDeviceCount(), 0);
  std::printf(
      "[ figures  ] %s: join %.3f s, of which %.3f s after the kill; CPU %.3f s user + %.3f s "
      "system\n",
      c.name, cost.seconds, std::chrono::duration<double>(returnedAt - killedAt).count(),
      cost.userSeconds, cost.systemSeconds);
}

INSTANTIATE_TEST_SUITE_P(KilledSimulator, LineLost,
                         ::testing::Values(
                             // The PC found a silent line and calls every address as master; the
                             // line goes away at the call to address 5.
                             Case{"master enumeration", false, 0, "pc> 251 03 05 "},
                             // The controller's first frame: the PC is still listening.
                             Case{"guest join, early", true, 5000, "controller>"},
                             // The master has handed over the device list; the PC is opening the
                             // sessions of the units it lists.
                             Case{"guest join, after the device list", true, 5000,
                                  "pc> 250 04 00 "}),
                         CaseName);

}  // namespace
}  // namespace krymsbus
