// The bus library end to end: loaded with dlopen, talking over a real
// pseudo-terminal to the simulated controller system.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "loaded_bus.h"
#include "simulator.h"

namespace krymsbus {
namespace {

using testing::LoadedBus;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kController = 238;
constexpr std::uint8_t kPowerUnit = 0;  // echoes, has a boot loader
constexpr std::uint8_t kSecondPowerUnit = 1;

std::unique_ptr<unitsim::Simulator> StartSimulator(const char* fixture, bool runMaster,
                                                   bool pacing) {
  unitsim::FixtureResult loaded =
      unitsim::loadFixtureFile(std::string(UNITSIM_FIXTURES "/") + fixture);
  if (!loaded.fixture) return nullptr;
  auto simulator = std::make_unique<unitsim::Simulator>(
      std::move(loaded.fixture), unitsim::SimulatorOptions{runMaster, pacing, nullptr});
  std::string error;
  if (!simulator->start(error)) return nullptr;
  return simulator;
}

class EndToEnd : public ::testing::Test {
 protected:
  // Without pacing unless asked: the bytes cross at once.
  void Start(const char* fixture, bool runMaster, bool pacing = false) {
    simulator = StartSimulator(fixture, runMaster, pacing);
    ASSERT_NE(simulator, nullptr);
    ASSERT_TRUE(bus->SetPortName(simulator->slavePath().c_str()));
    // The line setting the program runs with: units that cannot say whether
    // they echo are expected to.
    bus->SetEcho(true);
  }
  // The whole address range by default; tests that need only the units at
  // the low addresses save the time of 219 silent calls.
  void ConnectAsMaster(unsigned highest = 238, bool pacing = false) {
    Start("full-system.json", false, pacing);
    bus->SetConnectionTimeout(0);
    bus->SetMaxSlaveAddress(highest);
    bus->SetMinSlaveAddress(0);
    bus->SetEnumerationTimeout(40);
    ASSERT_TRUE(bus->ConnectToBus()) << "error " << bus->GetLastError();
  }
  // The plain frames (L, body, checksum) the units heard addressed to address.
  std::vector<std::string> FramesTo(int address) const {
    std::vector<std::string> frames;
    const std::string prefix = "pc> " + std::to_string(address) + " ";
    for (const auto& entry : simulator->frameLog()) {
      if (entry.text.rfind(prefix, 0) == 0 && entry.text.find('(') == std::string::npos) {
        frames.push_back(entry.text.substr(prefix.size()));
      }
    }
    return frames;
  }

  LoadedBus bus{BUS_LIBRARY};
  std::unique_ptr<unitsim::Simulator> simulator;
};

TEST_F(EndToEnd, MasterJoinFindsEveryUnitAndRestoresTheAnswerTimeout) {
  ConnectAsMaster();
  EXPECT_EQ(bus->GetMasterDevice(), nullptr);
  std::set<int> addresses;
  for (int index = 0; index < bus->GetDeviceCount(); ++index) {
    ASSERT_TRUE(bus->SetCurrentDeviceIndex(index));
    addresses.insert(bus->GetCurrentDevice()->Address);
    EXPECT_EQ(bus->GetCurrentDevice()->SessionOpen, 1);
  }
  EXPECT_EQ(addresses, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 19, 238}));
  EXPECT_EQ(bus->GetAnswerTimeout(), 500);
  ASSERT_TRUE(bus->SelectDeviceByAddress(kController));
  EXPECT_EQ(bus->GetCurrentDevice()->DeviceId, 4097);
  EXPECT_EQ(bus->GetCurrentDevice()->Model, 256);
  EXPECT_EQ(bus->GetCurrentDevice()->VersionMajor, 7);
  EXPECT_EQ(bus->GetCurrentDevice()->WideIndex, 1);
}

TEST_F(EndToEnd, GuestJoinTakesTheOfferAndThePagedDeviceList) {
  Start("full-system.json", true);
  TDeviceProperties identity{};
  identity.DeviceClass = 9;
  identity.Model = 0x0777;
  bus->SetOwnDeviceInfo(&identity);
  bus->SetConnectionTimeout(5000);
  ASSERT_TRUE(bus->ConnectToBus()) << "error " << bus->GetLastError();
  ASSERT_NE(bus->GetMasterDevice(), nullptr);
  EXPECT_EQ(bus->GetMasterDevice()->Address, kController);
  EXPECT_EQ(bus->GetDeviceCount(), 13);
  EXPECT_TRUE(simulator->guestHoldsBus());
  // The probe was answered and the device list came in two pages.
  const auto lists = FramesTo(kController);
  int pages = 0;
  for (const auto& frame : lists) pages += frame.rfind("08 00 0E", 0) == 0 ? 1 : 0;
  EXPECT_EQ(pages, 2);
  ASSERT_TRUE(bus->SelectDeviceByAddress(19));
  EXPECT_EQ(bus->GetCurrentDevice()->SessionOpen, 1);
  unsigned char bufferLength[4];
  int length = 0;
  EXPECT_TRUE(bus->SendCommand(9, bufferLength, &length, sizeof bufferLength))
      << "error " << bus->GetLastError();

  // Storing changes on the controller restarts its cycle: the PC joins again.
  ASSERT_TRUE(bus->SelectDeviceByAddress(kController));
  EXPECT_TRUE(bus->StoreChanges()) << "error " << bus->GetLastError();
  EXPECT_TRUE(bus->GetBusConnected());
  EXPECT_EQ(bus->GetCurrentDevice(), bus->GetMasterDevice());
  EXPECT_EQ(bus->GetDeviceCount(), 13);

  bus->DisconnectFromBus();
  EXPECT_EQ(bus->GetMasterDevice(), nullptr);
  // The release hands the bus back to the controller.
  for (int wait = 0; wait < 100 && simulator->guestHoldsBus(); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(simulator->guestHoldsBus());
}

TEST_F(EndToEnd, FaultsOnTheLineGiveTheirOutcomes) {
  ConnectAsMaster(19);
  ASSERT_TRUE(bus->SelectDeviceByAddress(kSecondPowerUnit));
  unsigned char value[8];
  const auto read = [&] { return bus->GetData(0, value, sizeof value, -1); };

  // A reply that never comes: probe, session reopen, success.
  const std::size_t sessionsBefore = FramesTo(250).size();
  simulator->queueFault(kSecondPowerUnit, {unitsim::FaultKind::kSilence, 0, 1});
  EXPECT_GT(read(), 0);
  EXPECT_EQ(FramesTo(250).size(), sessionsBefore + 1);

  simulator->queueFault(kSecondPowerUnit, {unitsim::FaultKind::kBusy, 0, 2});
  EXPECT_GT(read(), 0);
  EXPECT_EQ(bus->GetLastError(), mbeNone);

  struct Case {
    int code;
    int count;
    int error;
  } const cases[] = {{34, 1, mbeRequestRejected},
                     {147, 1, mbeReplyCode147},
                     {215, 1, mbeReplyCode215},
                     {99, 3, mbeUnknownReplyCode},
                     // "Done" with no data (03 64 99): the read was not answered.
                     {100, 1, mbeNoOrIncompleteAnswer}};
  for (const Case& c : cases) {
    simulator->queueFault(kSecondPowerUnit, {unitsim::FaultKind::kReplyCode, c.code, c.count});
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(bus->GetLastError(), c.error) << "code " << c.code;
  }
  for (const auto kind : {unitsim::FaultKind::kBadChecksum, unitsim::FaultKind::kShortLength,
                          unitsim::FaultKind::kTruncated, unitsim::FaultKind::kBadEscape}) {
    simulator->queueFault(kSecondPowerUnit, {kind, 0, 1});
    EXPECT_GT(read(), 0) << "fault " << static_cast<int>(kind);
  }
  simulator->queueFault(kSecondPowerUnit, {unitsim::FaultKind::kTrailingBytes, 4, 1});
  EXPECT_GT(read(), 0);
  EXPECT_GT(read(), 0) << "noise after a reply does not spoil the next exchange";
}

// With the bytes paced, noise that trails a reply is still arriving when the
// next request goes out; it is dropped first, so the next read keeps its own
// answer and needs no new session. The unit talks at 300 baud, so that a
// simulator thread held up for tens of milliseconds under a loaded test run
// still sends its noise as one run.
TEST_F(EndToEnd, BytesTrailingAReplyAreDroppedBeforeTheNextRequest) {
  ConnectAsMaster(19, true);
  ASSERT_TRUE(bus->SelectDeviceByAddress(kSecondPowerUnit));
  ASSERT_TRUE(bus->ChangeBaudRate(300)) << "error " << bus->GetLastError();
  unsigned char value[8];
  for (const int trailing : {1, 4, 16}) {
    simulator->queueFault(kSecondPowerUnit, {unitsim::FaultKind::kTrailingBytes, trailing, 1});
    EXPECT_GT(bus->GetData(0, value, sizeof value, -1), 0) << trailing;
    const std::size_t sessions = FramesTo(250).size();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_GT(bus->GetData(0, value, sizeof value, -1), 0) << trailing;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(bus->GetLastError(), mbeNone) << trailing;
    EXPECT_EQ(FramesTo(250).size(), sessions) << trailing << " bytes: no new session";
    std::printf("[ figures  ] read after %d trailing bytes: %.3f s\n", trailing, seconds);
  }
}

TEST_F(EndToEnd, EchoFaultsOnAnEchoingUnitAreRecovered) {
  ConnectAsMaster(19);
  ASSERT_TRUE(bus->SelectDeviceByAddress(kPowerUnit));
  ASSERT_EQ(bus->GetCurrentDevice()->EchoType, 1);
  unsigned char value[8];
  for (const auto kind : {unitsim::FaultKind::kMissingEcho, unitsim::FaultKind::kWrongEcho}) {
    simulator->queueFault(kPowerUnit, {kind, 0, 1});
    EXPECT_GT(bus->GetData(0, value, sizeof value, -1), 0) << "error " << bus->GetLastError();
  }
}

TEST_F(EndToEnd, BufferAndCodeErrorsAndBroadcast) {
  ConnectAsMaster(19);
  ASSERT_TRUE(bus->SelectDeviceByAddress(kSecondPowerUnit));
  unsigned char value[64];
  EXPECT_EQ(bus->GetVector(1, value, 2, 0, 0), 0);
  EXPECT_EQ(bus->GetLastError(), mbeBufferTooSmall);
  EXPECT_EQ(bus->GetData(300, value, sizeof value, -1), 0);
  EXPECT_EQ(bus->GetLastError(), mbeWideIndexUnsupported);

  const std::size_t before = simulator->frameLog().size();
  bus->SetBroadCastMode(true);
  unsigned char clock[7] = {0, 0, 12, 1, 1, 24, 3};
  int length = sizeof clock;
  EXPECT_TRUE(bus->SendCommand(128, clock, &length, sizeof clock));
  EXPECT_EQ(length, 0) << "a broadcast reads nothing";
  bus->SetBroadCastMode(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto log = simulator->frameLog();
  ASSERT_GT(log.size(), before);
  EXPECT_EQ(log[before].text.rfind("pc> 254 ", 0), 0u) << log[before].text;
  for (std::size_t index = before + 1; index < log.size(); ++index) {
    EXPECT_EQ(log[index].text.find(" <"), std::string::npos) << "no unit answers a broadcast";
  }
}

TEST_F(EndToEnd, BroadcastWithTheCurrentSessionClosedIsRefusedAndSendsNothing) {
  ConnectAsMaster(19);
  ASSERT_TRUE(bus->SelectDeviceByAddress(0));
  bus->GetCurrentDevice()->SessionOpen = 0;
  bus->SetBroadCastMode(true);
  ASSERT_TRUE(bus->GetBroadCastMode());
  const unitsim::ByteCounters before = simulator->counters();
  unsigned char clock[7] = {0, 0, 12, 1, 1, 24, 3};
  int length = sizeof clock;
  EXPECT_FALSE(bus->SendCommand(128, clock, &length, sizeof clock));
  EXPECT_EQ(bus->GetLastError(), mbeNoSession);
  bus->SetBroadCastMode(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(simulator->counters().received, before.received) << "nothing reached the line";
  const auto status = simulator->unitStatus(0);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->sessionOpen) << "the unit's session was not disturbed";
}

TEST_F(EndToEnd, TheWireCarriesTheGoldenFramesOfEachRequestType) {
  ConnectAsMaster(19);
  ASSERT_TRUE(bus->SelectDeviceByAddress(4));  // echoes as the line expects
  unsigned char buffer[252];
  const unsigned char data[] = {1, 2, 3, 4, 5, 6};
  int length = 0;
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* frame;  // L, body and checksum, as the unit heard them
  } const cases[] = {
      {"command", [&] { bus->SendCommand(9, nullptr, &length, 0); }, "04 00 09 EF"},
      {"GetData", [&] { bus->GetData(1, buffer, 252, -1); }, "04 10 01 E7"},
      {"GetVector", [&] { bus->GetVector(1, buffer, 252, 1, 1); }, "06 10 01 01 00 E4"},
      {"GetVector run", [&] { bus->GetVector(1, buffer, 252, 0, 2); }, "07 12 01 00 00 02 E0"},
      {"GetVectorElement", [&] { bus->GetVectorElement(1, buffer, 252, 2, -1); },
       "06 10 01 02 00 E3"},
      {"SetData", [&] { bus->SetData(0, data, 1, -1); }, "05 18 00 01 DE"},
      {"SetVector", [&] { bus->SetVector(1, data, 2, 0, 2); }, "09 1A 01 00 00 02 01 02 D3"},
      {"ReadByAddress", [&] { bus->ReadByAddress(0x12345, buffer, 16, 1); },
       "09 14 01 10 45 23 01 00 65"},
  };
  for (const Case& c : cases) {
    c.call();
    const auto frames = FramesTo(4);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), c.frame) << c.name;
  }
  // The enumeration call to 19 goes on the wire as F0 FB 03 13 EF 00.
  bus->EnumerateDevice(19);
  EXPECT_EQ(FramesTo(251).back(), "03 13 EF");
}

}  // namespace
}  // namespace krymsbus
