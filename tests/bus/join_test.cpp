// Joining the bus as master and enumerating it, on the in-process line.
#include <gtest/gtest.h>

#include "scripted_bus.h"

namespace krymsbus {
namespace {

using testing::Bytes;
using testing::ScriptedBusTest;

using JoinAsMaster = ScriptedBusTest;

// Joins the bus as master against scripted units and checks the device records this leaves. A join
// listens for up to the connection time-out; on a silent line the PC becomes master and calls each
// address in its range, and each unit that answers gets a record with an open session. Later tests
// change the units behind the bus's back, by adding, restarting or removing them, and check that
// single enumeration, resync and deletion keep the records right and that lost replies are still
// recovered.
TEST_F(JoinAsMaster, EnumeratesTheWholeRangeWithSingleTriesAndRestoresTheTimeout) {
  // Units sit at both ends of the range, 0 and 238, so an off-by-one at either end shows in the
  // count.
  for (const std::uint8_t address : {0, 18, 19, 238}) units.Add(address, 0x100 + address);
  units.Unit(18).flags = 0x22;
  units.Unit(19).flags = 0x80;
  units.Unit(19).echoByte = 1;
  // Differs from the enumeration time-out, to show that the join puts the caller's value back.
  bus.SetAnswerTimeout(700);
  const std::int64_t start = clock.NowMs();
  ConnectAsMaster(0, 238);

  ASSERT_EQ(bus.GetDeviceCount(), 4);
  const std::uint8_t expected[] = {0, 18, 19, 238};
  for (int index = 0; index < 4; ++index) {
    ASSERT_TRUE(bus.SetCurrentDeviceIndex(index));
    const TDeviceProperties* device = bus.GetCurrentDevice();
    EXPECT_EQ(device->Address, expected[index]);
    EXPECT_EQ(device->DeviceId, 0x100 + expected[index]);
    EXPECT_EQ(device->SessionOpen, 1);
    EXPECT_EQ(device->Model, 0x0101);
    EXPECT_EQ(device->VersionMajor, 7);
    EXPECT_EQ(device->VersionMinor, 16);
    EXPECT_EQ(device->HardwareRevision, 2);
    EXPECT_EQ(device->DeviceClass, 3);
  }
  ASSERT_TRUE(bus.SelectDeviceByAddress(18));
  EXPECT_EQ(bus.GetCurrentDevice()->BigEndian, 1);
  EXPECT_EQ(bus.GetCurrentDevice()->WideIndex, 1);
  EXPECT_EQ(bus.GetCurrentDevice()->EchoType, 0);
  ASSERT_TRUE(bus.SelectDeviceByAddress(19));
  EXPECT_EQ(bus.GetCurrentDevice()->EchoType, 2);
  EXPECT_EQ(bus.GetAnswerTimeout(), 700);
  // The PC itself is master, so no device record stands for one.
  EXPECT_EQ(bus.GetMasterDevice(), nullptr);

  // Each of the 239 addresses is called once; the 235 silent ones cost one
  // enumeration time-out each and nothing more.
  EXPECT_EQ(units.BodiesTo(251).size(), 239u);
  EXPECT_GE(clock.NowMs() - start, 235 * 50);
  // 235 silent addresses at 50 ms make 11750 ms. A second try for each would double that and break
  // the upper bound.
  EXPECT_LT(clock.NowMs() - start, 235 * 50 + 1000);
}

TEST_F(JoinAsMaster, ASilentLineMakesThePcMasterAfterTheConnectionTimeout) {
  units.Add(3, 7);
  bus.SetConnectionTimeout(1200);
  bus.SetMaxSlaveAddress(5);
  const std::int64_t start = clock.NowMs();
  ASSERT_TRUE(bus.ConnectToBus());
  EXPECT_EQ(bus.GetDeviceCount(), 1);
  EXPECT_GE(units.Frames().size(), 1u);
  // Listening ends on the first read that passes the connection time-out.
  EXPECT_GE(clock.NowMs() - start, 1200);
  EXPECT_TRUE(bus.GetBusConnected());
}

TEST_F(JoinAsMaster, ALineWithOnlyNoiseFailsTheJoinAndClosesThePort) {
  // The noise runs from 0 to 1980 ms with a byte every 20 ms, outlasting the 1000 ms of listening.
  // The line is never silent, so the PC may not take it over, and no frame ever invites it in.
  for (int at = 0; at < 100; ++at) line.SendToHost(Bytes{0x55}, at * 20);
  bus.SetConnectionTimeout(1000);
  EXPECT_FALSE(bus.ConnectToBus());
  EXPECT_FALSE(bus.IsPortOpen());
  EXPECT_FALSE(bus.GetBusConnected());
  EXPECT_EQ(bus.GetDeviceCount(), 0);
}

TEST_F(JoinAsMaster, AnEmptyBusFailsTheConnection) {
  // Without listening time the PC goes straight to calling addresses; finding nobody counts as a
  // failed connection.
  bus.SetConnectionTimeout(0);
  EXPECT_FALSE(bus.ConnectToBus());
  EXPECT_FALSE(bus.IsPortOpen());
}

TEST_F(JoinAsMaster, DisconnectForgetsEverything) {
  units.Add(2, 9);
  ConnectAsMaster();
  bus.DisconnectFromBus();
  EXPECT_EQ(bus.GetDeviceCount(), 0);
  EXPECT_EQ(bus.GetCurrentDevice(), nullptr);
  EXPECT_FALSE(bus.IsPortOpen());
}

TEST_F(JoinAsMaster, EnumerateDeviceAddsOneAddressAndLeavesRecoveryOn) {
  units.Add(2, 9);
  ConnectAsMaster();
  // Added after the join, so the bus has no record of it yet.
  units.Add(30, 0x3030);
  EXPECT_FALSE(bus.EnumerateDevice(31)) << "nobody at 31";
  bus.ClearLastError();
  // One above the highest unit address, 238: refused as an argument, unlike the silent 31.
  EXPECT_FALSE(bus.EnumerateDevice(239));
  EXPECT_EQ(bus.GetLastError(), mbeArgumentOutOfRange);
  ASSERT_TRUE(bus.EnumerateDevice(30));
  EXPECT_EQ(bus.GetDeviceCount(), 2);
  // The newly found unit also becomes the current device.
  EXPECT_EQ(bus.GetCurrentDevice()->Address, 30);
  EXPECT_EQ(bus.GetCurrentDevice()->SessionOpen, 1);
  // After the silent address, requests still recover: a lost reply is mended.
  units.Unit(30).misdeeds.push_back(testing::Misdeed::kLostReply);
  const unsigned char value = 1;
  EXPECT_EQ(bus.SetData(1, &value, 1, -1), 1) << "error " << bus.GetLastError();
}

TEST_F(JoinAsMaster, ResyncAnswersAfterARestartAndClearsTheNoRecoveryFlagOnFailure) {
  units.Add(2, 9);
  ConnectAsMaster();
  ASSERT_TRUE(bus.SelectDeviceByAddress(2));
  // Plays a restart: the unit has a new identifier and no session, so resync must take the
  // identifier from the unit and not from the old record.
  units.Unit(2).deviceId = 0x4444;
  units.Unit(2).session = false;
  ASSERT_TRUE(bus.ResyncCurrentDevice());
  EXPECT_EQ(bus.GetCurrentDevice()->DeviceId, 0x4444);
  EXPECT_EQ(bus.GetCurrentDevice()->SessionOpen, 1);

  units.Remove(2);
  EXPECT_FALSE(bus.ResyncCurrentDevice());
  // The unit comes back: a request that loses its reply must still be
  // recovered by a session reopen.
  units.Add(2, 0x4444).misdeeds.push_back(testing::Misdeed::kLostReply);
  // The failed resync kept the record as current device. Marking its session closed makes the next
  // request open one first.
  bus.GetCurrentDevice()->SessionOpen = 0;
  const unsigned char value = 1;
  EXPECT_EQ(bus.SetData(1, &value, 1, -1), 1) << "error " << bus.GetLastError();
}

TEST_F(JoinAsMaster, DeleteCurrentDeviceFreesTheRecord) {
  units.Add(2, 9);
  units.Add(4, 10);
  ConnectAsMaster();
  ASSERT_TRUE(bus.SelectDeviceByAddress(2));
  EXPECT_TRUE(bus.DeleteCurrentDevice());
  EXPECT_EQ(bus.GetDeviceCount(), 1);
  // Deleting does not move the selection to the remaining unit, so the second delete has nothing
  // to work on.
  EXPECT_EQ(bus.GetCurrentDevice(), nullptr);
  EXPECT_FALSE(bus.DeleteCurrentDevice());
  EXPECT_EQ(bus.GetLastError(), mbeNoCurrentDevice);
}

}  // namespace
}  // namespace krymsbus
