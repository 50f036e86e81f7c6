// The bus library against the unitsim program run as a child process: with
// its fault options, and killed in the middle of a join. A hung-up line ends
// the join at once with the write error, without spinning on reads that
// return at once. The time and CPU each join took are printed, not asserted.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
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

// Units that talk at 300 baud: slow enough that a simulator held up for tens
// of milliseconds under a loaded test run still paces a run of bytes as one.
constexpr const char* kSlowUnits = R"({"system": "slow units", "units": [
  {"name": "first", "address": 1, "deviceId": 4353, "model": 257, "version": [3, 2],
   "baudRate": 300},
  {"name": "second", "address": 2, "deviceId": 4354, "model": 257, "version": [3, 2],
   "baudRate": 300},
  {"name": "third", "address": 3, "deviceId": 4355, "model": 257, "version": [3, 2],
   "baudRate": 300}]})";

// The program with a fault option, its bytes paced: noise after the
// enumeration answer of the unit at 1 is still arriving when the call to
// address 2 goes out. It is dropped first, so that unit is listed too.
TEST(FaultOption, BytesTrailingAnEnumerationAnswerCostNoUnit) {
  const std::string fixture = ::testing::TempDir() + "slow-units.json";
  std::ofstream(fixture) << kSlowUnits;
  UnitsimProcess simulator;
  std::string error;
  ASSERT_TRUE(
      simulator.Start(UNITSIM_PROGRAM, {"--no-master", "--fault", "1:trailing:4", fixture}, error))
      << error;
  LoadedBus bus(BUS_LIBRARY);
  ASSERT_TRUE(bus->SetPortName(simulator.SlavePath().c_str()));
  ASSERT_TRUE(bus->SetBaudRate(300));
  bus->SetConnectionTimeout(0);
  bus->SetMinSlaveAddress(1);
  bus->SetMaxSlaveAddress(3);
  // A call and its answer take about 350 ms on the line at this rate.
  bus->SetEnumerationTimeout(1000);
  ASSERT_TRUE(bus->ConnectToBus()) << "error " << bus->GetLastError();
  EXPECT_TRUE(simulator.AwaitLogLine("trailing bytes by fault", 1000));
  EXPECT_EQ(bus->GetDeviceCount(), 3);
  EXPECT_TRUE(bus->SelectDeviceByAddress(2));
  std::remove(fixture.c_str());
}

// "Done" with no data (03 64 99) to a data read, given on the command line:
// the unit's enumeration call, session and device information pass first.
TEST(FaultOption, ADataReadAnsweredWithoutDataIsAnIncompleteAnswer) {
  UnitsimProcess simulator;
  std::string error;
  ASSERT_TRUE(simulator.Start(UNITSIM_PROGRAM,
                              {"--no-master", "--no-pacing", "--fault", "1:pass:3", "--fault",
                               "1:code:100", UNITSIM_FIXTURES "/full-system.json"},
                              error))
      << error;
  LoadedBus bus(BUS_LIBRARY);
  ASSERT_TRUE(bus->SetPortName(simulator.SlavePath().c_str()));
  bus->SetConnectionTimeout(0);
  bus->SetMaxSlaveAddress(3);
  ASSERT_TRUE(bus->ConnectToBus()) << "error " << bus->GetLastError();
  ASSERT_TRUE(bus->SelectDeviceByAddress(1));
  unsigned char value[8];
  EXPECT_EQ(bus->GetData(0, value, sizeof value, -1), 0);
  EXPECT_EQ(bus->GetLastError(), mbeNoOrIncompleteAnswer);
  EXPECT_TRUE(simulator.AwaitLogLine("1 < 03 64 99", 1000)) << "the answer was 03 64 99";
  EXPECT_GT(bus->GetData(0, value, sizeof value, -1), 0) << "the next read is answered";
}

}  // namespace
}  // namespace krymsbus
