// The in-process line on its virtual clock, and the port layer's byte
// operations over it: time-outs, echo check, purge, break and rate limits.
#include <gtest/gtest.h>

#include <vector>

#include "in_process_bus.h"

namespace krymsbus {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::InProcessBus;

// Drives the port layer's byte operations against an in-process line whose time is a virtual
// clock. Tests schedule bytes with SendToHost, giving a delay and a spacing, and then read; the
// clock moves as the read waits, so elapsed times can be compared exactly. The bus keeps its last
// error until it is cleared, so a test that checks several failures clears it in between. The port
// is open when a test begins, and tests about opening close it first.
class InProcessLineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bus.OpenPort()); }

  // Reads up to count bytes through the port layer; returns what came.
  Bytes Read(int count, int timeoutMs = 0) {
    Bytes buffer(static_cast<std::size_t>(count));
    // The count goes in as the number wanted and comes back as the number received, which is why
    // the buffer is trimmed to it afterwards. The result is dropped; tests look at the last error
    // instead.
    fixture.object.ReadBytes(buffer.data(), &count, timeoutMs);
    buffer.resize(static_cast<std::size_t>(count));
    return buffer;
  }

  // Must stay ahead of the three references below, which are bound to its members in declaration
  // order.
  InProcessBus fixture;
  TKryMSBus& bus = fixture.bus;
  InProcessLine& line = fixture.line;
  VirtualClock& clock = fixture.clock;
};

TEST_F(InProcessLineTest, ReadEndsOnTheTotalTimeoutWithTheClockMovedToIt) {
  bus.SetAnswerTimeout(300);
  bus.SetIntervalTimeout(0);
  // These bytes arrive at 100 and 150 ms, the next one at 400, past the limit of 300. The interval
  // time-out of 0 sets no gap limit, or the 50 ms gap would end the read early.
  line.SendToHost(Bytes{1, 2}, 100, 50);
  line.SendToHost(Bytes{3}, 400);
  const std::int64_t start = clock.NowMs();
  EXPECT_EQ(Read(3), (Bytes{1, 2}));
  EXPECT_EQ(clock.NowMs() - start, 300);
  EXPECT_EQ(bus.GetLastError(), mbeNoOrIncompleteAnswer);
  EXPECT_EQ(Read(1), Bytes{3}) << "a late byte stays on the line for the next read";
}

TEST_F(InProcessLineTest, ReadEndsWhenTheGapAfterAByteIsTooLong) {
  bus.SetAnswerTimeout(1000);
  bus.SetIntervalTimeout(40);
  // Bytes arrive at 10 and 50 ms: a gap of exactly 40 is still allowed. The read then gives up at
  // 50 + 40 = 90, one millisecond before the third byte.
  line.SendToHost(Bytes{1, 2}, 10, 40);
  line.SendToHost(Bytes{3}, 91);
  const std::int64_t start = clock.NowMs();
  EXPECT_EQ(Read(3), (Bytes{1, 2}));
  EXPECT_EQ(clock.NowMs() - start, 90);
}

TEST_F(InProcessLineTest, ATotalTimeoutOfZeroTakesOnlyWhatHasCome) {
  bus.SetAnswerTimeout(0);
  line.SendToHost(Bytes{7});
  line.SendToHost(Bytes{8}, 5);
  const std::int64_t start = clock.NowMs();
  EXPECT_EQ(Read(2), Bytes{7});
  EXPECT_EQ(clock.NowMs(), start) << "nothing waited";
  bus.ClearLastError();
  // Moves past the arrival of the second byte at 5 ms, since a read with no time-out will not wait
  // for it.
  clock.SleepMs(10);
  EXPECT_EQ(Read(2), Bytes{8});
}

TEST_F(InProcessLineTest, NothingReceivedIsError9UnlessTheEchoIsOn) {
  EXPECT_TRUE(Read(2).empty());
  EXPECT_EQ(bus.GetLastError(), mbeNothingReceived);
  bus.ClearLastError();
  bus.SetEcho(true);
  // The same empty read gives the incomplete-answer error once the echo is on.
  EXPECT_TRUE(Read(2, 20).empty());
  EXPECT_EQ(bus.GetLastError(), mbeNoOrIncompleteAnswer);
}

TEST_F(InProcessLineTest, EchoCheckNamesWhatWentWrong) {
  struct EchoCase {
    const char* peer;
    std::function<void(InProcessLine&, std::span<const std::uint8_t>)> reaction;
    bool written;
    int error;
  };
  int seen = 0;
  // The echo is checked byte by byte: each byte goes out in its own write and must come back
  // before the next. Were the frame written at once, the third peer would echo all of it and the
  // check would pass. Silence on the first byte and silence after a good one give different
  // errors.
  const EchoCase cases[] = {
      {"echoes", [](InProcessLine& l, auto bytes) { l.SendToHost(bytes, 1); }, true, mbeNone},
      {"silent", [](InProcessLine&, auto) {}, false, mbeNothingReceived},
      {"echoes the first byte only",
       [&seen](InProcessLine& l, auto bytes) {
         if (seen++ == 0) l.SendToHost(bytes);
       },
       false, mbeNoOrIncompleteAnswer},
      {"echoes another byte",
       [](InProcessLine& l, auto bytes) { l.SendToHost(Bytes{std::uint8_t(bytes[0] ^ 0xFF)}); },
       false, mbeEchoMismatch},
  };
  const Bytes frame{0xF0, 0x05, 0x03};
  for (const EchoCase& echoCase : cases) {
    SCOPED_TRACE(echoCase.peer);
    line.OnHostWrite(echoCase.reaction);
    bus.ClearLastError();
    EXPECT_EQ(fixture.object.WriteBytes(frame.data(), 3, true), echoCase.written);
    EXPECT_EQ(bus.GetLastError(), echoCase.error);
    // An echo left on the line would be taken for the answer to the next case's first byte.
    fixture.object.PurgePort();
  }
}

TEST_F(InProcessLineTest, WriteFailureIsError7AndAClosedPortError2) {
  line.FailHostWrites(true);
  const Bytes frame{1, 2, 3};
  EXPECT_FALSE(fixture.object.WriteBytes(frame.data(), 3, false));
  EXPECT_EQ(bus.GetLastError(), mbeWriteFailed);
  bus.ClosePort();
  bus.ClearLastError();
  EXPECT_FALSE(fixture.object.WriteBytes(frame.data(), 3, false));
  EXPECT_EQ(bus.GetLastError(), mbePortNotOpen);
  bus.ClearLastError();
  int count = 3;
  Bytes buffer(3);
  EXPECT_FALSE(fixture.object.ReadBytes(buffer.data(), &count, 0));
  // A read on a closed port must also zero the count, so that a caller does not use bytes that
  // never came.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(bus.GetLastError(), mbePortNotOpen);
}

TEST_F(InProcessLineTest, PurgeDropsWhatHasArrivedButNotWhatIsOnItsWay) {
  line.SendToHost(Bytes{1, 2});
  line.SendToHost(Bytes{3}, 50);
  fixture.object.PurgePort();
  // The read waits the 50 ms for the byte that was still on its way.
  EXPECT_EQ(Read(1), Bytes{3});
}

TEST_F(InProcessLineTest, BreakHoldsTheLineFor100msAndLeavesThePortOpen) {
  // Closed on purpose: Break has to open the port itself.
  bus.ClosePort();
  const std::int64_t start = clock.NowMs();
  EXPECT_TRUE(bus.Break());
  EXPECT_TRUE(bus.IsPortOpen());
  ASSERT_EQ(line.Breaks().size(), 1u);
  EXPECT_EQ(line.Breaks()[0].startMs, start);
  EXPECT_EQ(line.Breaks()[0].endMs, start + 100);
}

TEST_F(InProcessLineTest, RatesUpToThePortMaximumApplyAndAboveItFailWithError4) {
  bus.ClosePort();
  line.SetMaxBaudRate(115200);
  ASSERT_TRUE(bus.OpenPort());
  EXPECT_TRUE(bus.SetBaudRate(115200));
  EXPECT_EQ(line.HostBaudRate(), 115200u);
  EXPECT_EQ(bus.GetBaudRate(), 115200u);
  // One above the maximum. A refused rate must leave both the kept setting and the rate on the
  // line as they were.
  EXPECT_FALSE(bus.SetBaudRate(115201));
  EXPECT_EQ(bus.GetLastError(), mbeBaudRateAboveMaximum);
  EXPECT_EQ(bus.GetBaudRate(), 115200u);
  EXPECT_EQ(line.HostBaudRate(), 115200u);
  EXPECT_TRUE(bus.SetBootBaudRate(131000)) << "outside boot mode it is only kept";
  EXPECT_EQ(line.HostBaudRate(), 115200u);
}

TEST_F(InProcessLineTest, OpeningAboveThePortMaximumFailsWithError4AndLeavesItClosed) {
  bus.ClosePort();
  // With the port closed the rate is only stored; the maximum is lowered afterwards, so the
  // conflict first shows on opening.
  ASSERT_TRUE(bus.SetBaudRate(57600));
  line.SetMaxBaudRate(38400);
  EXPECT_FALSE(bus.OpenPort());
  EXPECT_EQ(bus.GetLastError(), mbeBaudRateAboveMaximum);
  EXPECT_FALSE(bus.IsPortOpen());
  EXPECT_FALSE(line.HostOpen());
}

TEST_F(InProcessLineTest, RefusedLineSettingsAreError3) {
  line.RefuseLineSettings(true);
  EXPECT_FALSE(bus.SetBaudRate(19200));
  EXPECT_EQ(bus.GetLastError(), mbePortSettingsFailed);
  // The rate from before the refused change is still reported.
  EXPECT_EQ(bus.GetBaudRate(), 9600u);
  bus.ClosePort();
  bus.ClearLastError();
  EXPECT_FALSE(bus.OpenPort());
  EXPECT_EQ(bus.GetLastError(), mbePortSettingsFailed);
  // The line is opened before its settings are applied, so a refusal has to close it again.
  EXPECT_FALSE(line.HostOpen());
}

TEST_F(InProcessLineTest, OpeningAnOpenPortChangesNothing) {
  // The port number cannot change while the port is open; this leaves the error that the
  // successful OpenPort must not clear.
  EXPECT_FALSE(bus.SetPort(0));
  EXPECT_TRUE(bus.OpenPort());
  EXPECT_EQ(bus.GetLastError(), mbeNotAllowedWhilePortOpen) << "the kept error stays";
}

TEST(InProcessPorts, FindPortPicksTheLineThatCarriesTrafficAndLeavesItClosed) {
  VirtualClock clock;
  InProcessLine silent(clock), talking(clock), alsoSilent(clock);
  auto ports = std::make_unique<InProcessPorts>();
  ports->Add("a", silent);
  ports->Add("b", talking);
  ports->Add("c", alsoSilent);
  TKryMSBusProtocol object(std::move(ports), clock, clock);
  TKryMSBus& bus = object;
  // The bytes arrive at 2500, 2520 and 2540 ms. The search reaches b at 2000, after a has stayed
  // silent, and stops there without trying c.
  talking.SendToHost(Bytes{0xF0, 0xFB, 0x03}, 2500, 20);
  ASSERT_TRUE(bus.SetPortName("c"));
  EXPECT_TRUE(bus.FindPort());
  EXPECT_EQ(bus.GetPort(), 2u);
  EXPECT_FALSE(bus.IsPortOpen());
  EXPECT_FALSE(talking.HostOpen());
  EXPECT_EQ(clock.NowMs(), 2540) << "a for 4 x 500 ms, then b until its third byte";
  char name[8] = {};
  ASSERT_TRUE(bus.GetPortName(name, 8));
  EXPECT_STREQ(name, "b") << "the name given before is cleared";
  EXPECT_FALSE(bus.FindPort()) << "the traffic has been taken";
  // A search that finds nothing keeps the port chosen before.
  EXPECT_EQ(bus.GetPort(), 2u);
}

}  // namespace
}  // namespace krymsbus
