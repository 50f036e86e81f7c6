// Joining as a guest on the in-process line: a scripted master offers an
// address, opens a session, hands the bus over and pages its device list.
#include <gtest/gtest.h>

#include "scripted_bus.h"

namespace krymsbus {
namespace {

using testing::Answer;
using testing::Bytes;
using testing::ChecksumOf;
using testing::Escaped;
using testing::ScriptedBusTest;

constexpr std::uint8_t kMaster = 238;
constexpr std::uint8_t kOffered = 30;
constexpr std::uint16_t kOfferedId = 0x2211;
constexpr std::uint8_t kSeed = 0x40;

// A request frame as the master sends it, scrambled with key when given.
Bytes MasterFrame(std::uint8_t address, const Bytes& parameters,
                  std::optional<std::uint8_t> key = std::nullopt) {
  Bytes plain{address, static_cast<std::uint8_t>(parameters.size() + 2)};
  plain.insert(plain.end(), parameters.begin(), parameters.end());
  plain.push_back(ChecksumOf(plain));
  Bytes rest(plain.begin() + 1, plain.end());
  if (key) {
    for (std::uint8_t& b : rest) b ^= *key;
  }
  Bytes line{0xF0, address};
  const Bytes escaped = Escaped(rest);
  line.insert(line.end(), escaped.begin(), escaped.end());
  return line;
}

class GuestJoin : public ScriptedBusTest {
 protected:
  // The master's side of the join: each answer of the PC brings the next frame.
  void ScriptTheMaster() {
    units.Add(kMaster, 0x1001);
    line.SendToHost(MasterFrame(251, {251, kOffered, kOfferedId & 0xFF, kOfferedId >> 8}), 10);
    units.onHostWrite = [this](std::span<const std::uint8_t> bytes) {
      if (bytes.empty() || bytes[0] == 0xF0 || step >= 2) return;
      if (step == 0) {
        line.SendToHost(MasterFrame(250, {kOffered, kSeed}), 5);
      } else {
        const auto key = static_cast<std::uint8_t>(kSeed + (kOfferedId & 0xFF) + (kOfferedId >> 8));
        line.SendToHost(MasterFrame(kOffered, {0, 12, kMaster, 0x01, 0x10}, key), 5);
      }
      ++step;
    };
    bus.SetConnectionTimeout(3000);
  }
  // The master alone: its device list names no further unit.
  void ScriptAMasterWithAnEmptyDeviceList() {
    ScriptTheMaster();
    units.Unit(kMaster).onRequest = [](const Bytes& body) -> std::optional<Answer> {
      if (body.size() >= 2 && body[1] == 14) return Answer{100, {0}};
      return Answer{100, {}};
    };
  }
  int step = 0;
};

TEST_F(GuestJoin, ThePagesOfTheDeviceListStopWhenAPageAddsNothing) {
  ScriptTheMaster();
  int pages = 0;
  units.Unit(kMaster).onRequest = [&pages](const Bytes& body) -> std::optional<Answer> {
    if (body.size() >= 2 && body[1] == 14) {
      ++pages;
      // Claims 20 units, lists two, then keeps sending empty pages; the
      // second page also ends in half a triple.
      if (pages == 1) return Answer{100, {20, 3, 0x03, 0x30, 4, 0x04, 0x40}};
      if (pages == 2) return Answer{100, {20, 5, 0x05, 0x50, 6, 0x06}};
      return Answer{100, {20}};
    }
    return Answer{100, {}};
  };
  units.Add(3, 0x3003);
  units.Add(4, 0x4004);
  units.Add(5, 0x5005);
  ASSERT_TRUE(bus.ConnectToBus()) << "error " << bus.GetLastError();
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(bus.GetDeviceCount(), 4) << "the master and three whole triples";
  ASSERT_NE(bus.GetMasterDevice(), nullptr);
  EXPECT_EQ(bus.GetMasterDevice()->Address, kMaster);
  // The list request names the PC by the offered address and identifier.
  const auto lists = units.BodiesTo(kMaster);
  EXPECT_NE(std::find(lists.begin(), lists.end(), Bytes{0, 14, kOffered, 0x11, 0x22, 0}),
            lists.end());
}

TEST_F(GuestJoin, DeletingTheMastersRecordForgetsTheMaster) {
  ScriptAMasterWithAnEmptyDeviceList();
  ASSERT_TRUE(bus.ConnectToBus()) << "error " << bus.GetLastError();
  ASSERT_TRUE(bus.SelectDeviceByAddress(kMaster));
  ASSERT_TRUE(bus.DeleteCurrentDevice());
  EXPECT_EQ(bus.GetMasterDevice(), nullptr);
  units.ClearFrames();
  bus.DisconnectFromBus();
  EXPECT_TRUE(units.BodiesTo(kMaster).empty()) << "no release to a forgotten master";
}

TEST_F(GuestJoin, DisconnectReleasesTheBus) {
  ScriptAMasterWithAnEmptyDeviceList();
  ASSERT_TRUE(bus.ConnectToBus());
  units.ClearFrames();
  bus.DisconnectFromBus();
  EXPECT_EQ(units.BodiesTo(kMaster), (std::vector<Bytes>{{0, 12, kOffered, 0x11, 0x22}}));
}

TEST_F(GuestJoin, DisconnectReleasesTheBusEvenWithBroadcastLeftOn) {
  ScriptAMasterWithAnEmptyDeviceList();
  ASSERT_TRUE(bus.ConnectToBus());
  bus.SetBroadCastMode(true);
  ASSERT_TRUE(bus.GetBroadCastMode());
  units.ClearFrames();
  bus.DisconnectFromBus();
  EXPECT_EQ(units.BodiesTo(kMaster), (std::vector<Bytes>{{0, 12, kOffered, 0x11, 0x22}}));
  EXPECT_TRUE(units.BodiesTo(254).empty());
  EXPECT_FALSE(bus.GetBroadCastMode());
}

TEST_F(GuestJoin, ALineThatHangsUpEndsTheJoinAtOnceWithTheWriteError) {
  ScriptTheMaster();
  // The line goes away as the PC answers the offer.
  units.onHostWrite = [this](std::span<const std::uint8_t>) { line.HangUp(); };
  const std::int64_t startMs = clock.NowMs();
  EXPECT_FALSE(bus.ConnectToBus());
  EXPECT_EQ(bus.GetLastError(), mbeWriteFailed);
  EXPECT_LT(clock.NowMs() - startMs, 3000) << "no listening until the connection time-out";
  EXPECT_FALSE(bus.IsPortOpen());
  EXPECT_EQ(bus.GetDeviceCount(), 0);
}

TEST(FindPortAndConnect, TakesTheFirstPortWhereTheBusAnswers) {
  VirtualClock clock{1000};
  InProcessLine empty{clock};
  InProcessLine populated{clock};
  auto ports = std::make_unique<InProcessPorts>();
  ports->Add("line1", empty);
  ports->Add("line2", populated);
  TKryMSBusProtocol object{std::move(ports), clock, clock};
  testing::ScriptedUnits units{populated};
  units.Add(2, 0x0202);
  object.SetConnectionTimeout(0);
  object.SetMaxSlaveAddress(4);
  ASSERT_TRUE(object.FindPortAndConnect());
  EXPECT_EQ(object.GetPort(), 2u);
  EXPECT_EQ(object.GetDeviceCount(), 1);
  EXPECT_FALSE(object.FindPortAndConnect());
  EXPECT_EQ(object.GetLastError(), mbeNotAllowedWhilePortOpen);
}

}  // namespace
}  // namespace krymsbus
