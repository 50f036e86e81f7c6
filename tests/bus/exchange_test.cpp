// The exchange with a device: tries, busy waits, reply codes, recovery of a
// session out of step, echo and the session key, on the in-process line.
#include <gtest/gtest.h>

#include <optional>

#include "scripted_bus.h"

namespace krymsbus {
namespace {

using testing::Bytes;
using testing::Misdeed;
using testing::ScriptedBusTest;

using Exchange = ScriptedBusTest;

const unsigned char kValue[] = {0x42};

int WriteOne(TKryMSBus& bus) { return bus.SetData(7, kValue, 1, -1); }

TEST_F(Exchange, BusyTwiceThenDoneWaitsHalfASecondEachTimeAndTheGapBetweenTries) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  unit.misdeeds = {Misdeed::kBusy, Misdeed::kBusy};
  unit.onRequest = [](const Bytes&) { return testing::Answer{100, {}}; };
  const std::int64_t start = clock.NowMs();
  EXPECT_EQ(WriteOne(bus), 1);
  EXPECT_EQ(bus.GetLastError(), mbeNone);
  EXPECT_EQ(BodiesToUnit().size(), 3u);
  // Two busy waits, two retry gaps, and after each busy reply one answer
  // time-out of silence.
  const std::int64_t elapsed = clock.NowMs() - start;
  EXPECT_GE(elapsed, 2 * 500 + 2 * 100 + 2 * 500);
  EXPECT_LT(elapsed, 2 * 500 + 2 * 100 + 2 * 500 + 100);
}

TEST_F(Exchange, BytesTrailingAReplyAreDroppedBeforeTheNextRequest) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  unit.onRequest = [](const Bytes&) { return testing::Answer{100, {0x42}}; };
  unsigned char value[4];
  ASSERT_EQ(bus.GetData(7, value, sizeof value, -1), 1);
  // Noise after the reply, a byte time apart, the first still to come when
  // the next request is made; it would pass for the start of a reply.
  line.SendToHost(Bytes{0x05, 0x64, 0x00}, 1, 1);
  units.ClearFrames();
  EXPECT_EQ(bus.GetData(7, value, sizeof value, -1), 1);
  EXPECT_EQ(bus.GetLastError(), mbeNone);
  EXPECT_EQ(BodiesToUnit().size(), 1u) << "one try";
  EXPECT_TRUE(units.BodiesTo(250).empty()) << "no new session";
}

// The quiet spell before a request is two byte times (20 bits at 9600 baud:
// 2083.3 us, taken as 2084), counted from the last byte heard, not rounded up
// to whole milliseconds; a byte inside it starts it again.
TEST_F(Exchange, TheNextRequestWaitsTwoByteTimesOfQuietAfterTheLastByteHeard) {
  struct Case {
    std::optional<std::int64_t> noiseAfterMs;
    std::int64_t requestAfterUs;
  };
  const Case cases[] = {{std::nullopt, 2084}, {2, 2000 + 2084}};
  testing::PeerUnit& unit = ConnectToOneUnit();
  unit.onRequest = [](const Bytes&) { return testing::Answer{100, {0x42}}; };
  unsigned char value[4];
  for (const Case& c : cases) {
    ASSERT_EQ(bus.GetData(7, value, sizeof value, -1), 1);
    const std::int64_t lastByteUs = clock.NowUs();
    if (c.noiseAfterMs) line.SendToHost(Bytes{0x55}, *c.noiseAfterMs);
    std::optional<std::int64_t> requestUs;
    units.onHostWrite = [&](std::span<const std::uint8_t>) {
      if (!requestUs) requestUs = clock.NowUs();
    };
    units.ClearFrames();
    EXPECT_EQ(bus.GetData(7, value, sizeof value, -1), 1);
    units.onHostWrite = nullptr;
    ASSERT_TRUE(requestUs.has_value());
    EXPECT_EQ(*requestUs - lastByteUs, c.requestAfterUs);
    EXPECT_EQ(BodiesToUnit().size(), 1u) << "one try";
  }
}

TEST_F(Exchange, ReplyCodesGiveTheirErrors) {
  struct Case {
    std::vector<Misdeed> misdeeds;
    int error;
    std::size_t tries;
  };
  const Case cases[] = {
      {{Misdeed::kRejected}, mbeRequestRejected, 1},
      {{Misdeed::kCode147}, mbeReplyCode147, 1},
      {{Misdeed::kCode215}, mbeReplyCode215, 1},
      {{Misdeed::kBusy, Misdeed::kBusy, Misdeed::kBusy}, mbeDeviceBusy, 3},
      {{Misdeed::kUnknownCode, Misdeed::kUnknownCode, Misdeed::kUnknownCode},
       mbeUnknownReplyCode,
       3},
  };
  testing::PeerUnit& unit = ConnectToOneUnit();
  for (const Case& c : cases) {
    units.ClearFrames();
    unit.misdeeds.assign(c.misdeeds.begin(), c.misdeeds.end());
    EXPECT_EQ(WriteOne(bus), 0);
    EXPECT_EQ(bus.GetLastError(), c.error);
    EXPECT_EQ(BodiesToUnit().size(), c.tries) << "error " << c.error;
    EXPECT_TRUE(units.BodiesTo(250).empty()) << "no session reopen for error " << c.error;
  }
}

TEST_F(Exchange, ALostReplyLeadsToASessionReopenAndSuccess) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  unit.misdeeds = {Misdeed::kLostReply};
  EXPECT_EQ(WriteOne(bus), 1);
  EXPECT_EQ(units.BodiesTo(251).size(), 1u) << "the silent unit is probed";
  EXPECT_EQ(units.BodiesTo(250).size(), 1u);
  EXPECT_EQ(bus.GetCurrentDevice()->SessionKey, unit.key);
}

TEST_F(Exchange, BrokenRepliesTakeTheChecksumPathAndReopenTheSession) {
  for (const Misdeed misdeed : {Misdeed::kBadChecksum, Misdeed::kShortLength}) {
    testing::PeerUnit& unit = units.Add(5, 0x1234);
    ConnectAsMaster();
    ASSERT_TRUE(bus.SelectDeviceByAddress(5));
    unit.misdeeds = {misdeed};
    units.ClearFrames();
    EXPECT_EQ(WriteOne(bus), 1);
    // A reply came, so the session is reopened without a probe first.
    EXPECT_EQ(BodiesToUnit().size(), 3u) << "request, device information, request again";
    EXPECT_EQ(units.BodiesTo(250).size(), 1u);
    EXPECT_EQ(units.BodiesTo(251).size(), 0u);
    EXPECT_EQ(bus.GetCurrentDevice()->SessionKey, unit.key);
    bus.DisconnectFromBus();
  }
}

TEST_F(Exchange, TheKeyGrowsByEveryReplysChecksum) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  for (int request = 0; request < 5; ++request) {
    EXPECT_EQ(WriteOne(bus), 1);
    EXPECT_EQ(bus.GetCurrentDevice()->SessionKey, unit.key);
  }
  EXPECT_EQ(BodiesToUnit().size(), 5u) << "every request answered at the first try";
}

TEST_F(Exchange, ASilentDeviceWithOneTryFailsAfterOneRecovery) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  bus.SetRetries(1);
  unit.misdeeds = {Misdeed::kSilence};
  EXPECT_EQ(WriteOne(bus), 0);
  EXPECT_EQ(bus.GetLastError(), mbeNoOrIncompleteAnswer);
  EXPECT_EQ(units.BodiesTo(251).size(), 1u);
  EXPECT_EQ(units.BodiesTo(250).size(), 1u);
}

TEST_F(Exchange, ALineThatNeverFallsQuietStillEndsTheExchange) {
  ConnectToOneUnit();
  units.Remove(5);
  // Noise every 5 ms for 100 s: no read of the exchange ever times out.
  const std::int64_t noiseEndMs = clock.NowMs() + 100000;
  line.SendToHost(Bytes(20000, 0x55), 0, 5);
  EXPECT_EQ(WriteOne(bus), 0);
  EXPECT_NE(bus.GetLastError(), mbeNone);
  EXPECT_LT(clock.NowMs(), noiseEndMs - 60000);
}

TEST_F(Exchange, EchoIsCheckedByteByByteForDevicesThatEcho) {
  testing::PeerUnit& unit = ConnectToOneUnit(0x80);  // echo byte 0: device echo on
  unit.echoes = true;
  ASSERT_EQ(bus.GetCurrentDevice()->EchoType, 1);
  EXPECT_EQ(WriteOne(bus), 1);
  EXPECT_EQ(bus.GetLastError(), mbeNone);
  unit.echoes = false;
  bus.SetRetries(1);
  EXPECT_EQ(WriteOne(bus), 0);
  EXPECT_EQ(units.BodiesTo(250).size(), 1u) << "a missing echo reopens the session";
}

TEST_F(Exchange, CheckSessionNeedsACurrentDeviceAndAConnection) {
  unsigned char buffer[4];
  EXPECT_EQ(bus.GetData(1, buffer, 4, -1), 0);
  EXPECT_EQ(bus.GetLastError(), mbeNotConnected);
  ConnectToOneUnit();
  ASSERT_TRUE(bus.SetCurrentDeviceIndex(-1));
  EXPECT_EQ(bus.GetData(1, buffer, 4, -1), 0);
  EXPECT_EQ(bus.GetLastError(), mbeNoCurrentDevice);
}

TEST_F(Exchange, AClosedSessionIsReopenedByTheNextRequest) {
  ConnectToOneUnit();
  bus.GetCurrentDevice()->SessionOpen = 0;
  EXPECT_EQ(WriteOne(bus), 1);
  EXPECT_EQ(units.BodiesTo(250).size(), 1u);
  units.Remove(5);
  bus.GetCurrentDevice()->SessionOpen = 0;
  EXPECT_EQ(WriteOne(bus), 0);
  EXPECT_NE(bus.GetLastError(), mbeNone);
}

}  // namespace
}  // namespace krymsbus
