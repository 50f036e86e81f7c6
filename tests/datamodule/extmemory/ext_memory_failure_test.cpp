// Failures of the external memory: the first error wins and stops the
// transfer, opening clears it; packet-size limits; a lost connection.
#include <gmock/gmock.h>

#include "ext_memory_rig.h"

namespace reefdesk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the handler into its error cases on the rig's fake bus and checks both the error it keeps
// and the exact requests the module received. Each TakeRequests call empties the log, so a list
// covers just what was sent since the previous call. Positions are linear and begin after the
// reserved page, which is why position 0 shows up as page 1 ("load 0/1"). Closing the handler is
// part of most scenarios, because that is when waiting bytes are sent and a written page is
// committed.
TEST_F(ExtMemoryTest, MisusedStreamRecordsItsError) {
  unsigned char byte = 0;
  EXPECT_FALSE(Memory.ReadByte(byte));
  EXPECT_EQ(Memory.GetLastError(), emeReadNotOpen);
  Memory.SetActive(true);  // opening clears it
  EXPECT_EQ(Memory.GetLastError(), emeNone);
  Memory.SetActive(false);
  EXPECT_FALSE(Memory.WriteByte(byte));
  EXPECT_EQ(Memory.GetLastError(), emeWriteNotOpen);

  const struct {
    const char* what;
    std::function<bool(TExtMemoryHandler&)> call;
    int error;
  } cases[] = {
      {"no buffer", [](TExtMemoryHandler& m) { return m.Read(nullptr, 4); }, emeBadArgument},
      {"no bytes", [](TExtMemoryHandler& m) { return m.Write(nullptr, 4); }, emeBadArgument},
      {"count 0", [&byte](TExtMemoryHandler& m) { return m.Write(&byte, 0); }, emeBadArgument},
      {"negative count", [&byte](TExtMemoryHandler& m) { return m.Read(&byte, -1); },
       emeBadArgument},
      {"sub-request 4", [](TExtMemoryHandler& m) { return m.PageRequest(4, 0); },
       emeUnknownRequest},
      {"packet of 0", [](TExtMemoryHandler& m) { return m.PageRequest(2, 0); }, emeBadArgument},
      {"packet beyond a frame", [](TExtMemoryHandler& m) { return m.PageRequest(3, 247); },
       emeBadArgument},
  };
  // Reopening before each row clears the error of the row before; as the first error is kept, a
  // later row would otherwise still report the earlier one.
  for (const auto& c : cases) {
    Memory.SetActive(false);
    Memory.SetActive(true);
    EXPECT_FALSE(c.call(Memory)) << c.what;
    EXPECT_EQ(Memory.GetLastError(), c.error) << c.what;
  }
  Memory.SetActive(false);
  // All these calls are refused before a page is loaded, and opening or closing alone sends
  // nothing either.
  EXPECT_THAT(TakeRequests(), IsEmpty());
}

TEST_F(ExtMemoryTest, FirstErrorWinsAndStopsEveryLaterRequest) {
  // The cut applies to replies longer than 100 bytes, so the 132-byte read reply arrives 32 bytes
  // short.
  ShortenReplies = 100;
  Memory.SetActive(true);
  unsigned char byte = 0;
  EXPECT_FALSE(Memory.ReadByte(byte));
  EXPECT_EQ(Memory.GetLastError(), emeReplyLength) << "100 bytes for a packet of 132";
  EXPECT_FALSE(Memory.WriteByte(1));
  // A negative position must not replace the error already recorded.
  Memory.Seek(-5);
  EXPECT_EQ(Memory.GetLastError(), emeReplyLength);
  Memory.SetActive(false);
  // The log ends at the short read: neither the later write nor the close adds a request.
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/1", "read 0@0+132"));
  EXPECT_FALSE(Memory.GetActive());
}

TEST_F(ExtMemoryTest, AFailedCommandEndsTheTransfer) {
  Memory.SetActive(true);
  Bus->FailNext("SendCommand", krymsbus::mbeNothingReceived, 1);  // the first write packet
  // 200 bytes exceed one packet of 132, so Write itself has to send and sees the failure; a
  // shorter write could wait in the buffer until the close.
  const auto bytes = Pattern(200);
  EXPECT_FALSE(Memory.Write(bytes.data(), 200));
  EXPECT_EQ(Memory.GetLastError(), emeCommandFailed);
  Memory.SetActive(false);
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/1")) << "the failed packet never arrived";
}

TEST_F(ExtMemoryTest, AbortFromTheAccessEventEndsTheTransfer) {
  // The abort is raised for the page load, yet that load still reaches the module; what it
  // prevents is every request after it.
  Memory.OnMemoryAccess = [](TMemoryAccessType type, int, bool& abort) {
    abort = type == TMemoryAccessType::LoadPage;
  };
  Memory.SetActive(true);
  EXPECT_FALSE(Memory.WriteByte(1));
  EXPECT_EQ(Memory.GetLastError(), emeAborted);
  Memory.SetActive(false);
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/1"));
}

TEST_F(ExtMemoryTest, MaxPacketSizeStaysWithinWhatOneFrameCarries) {
  EXPECT_EQ(Memory.GetMaxPacketSize(), 132);
  const struct {
    int asked;
    int kept;
  } cases[] = {{251, 246}, {1000, 246}, {246, 246}, {0, 1}, {-3, 1}, {64, 64}};
  // Sizes are clamped to 1..246 instead of being refused: 251 becomes 246 and -3 becomes 1.
  for (const auto& c : cases) {
    Memory.SetMaxPacketSize(c.asked);
    EXPECT_EQ(Memory.GetMaxPacketSize(), c.kept) << c.asked;
  }
  // The largest packets in use: a frame of 255 bytes from its length byte to
  // its checksum, and pages of 264 bytes.
  Memory.SetMaxPacketSize(300);
  const auto bytes = Pattern(kPageSize);
  std::vector<std::uint8_t> back(kPageSize);
  Memory.SetActive(true);
  Memory.Seek(0);
  ASSERT_TRUE(Memory.Write(bytes.data(), kPageSize));
  Memory.Seek(0);
  ASSERT_TRUE(Memory.Read(back.data(), kPageSize));
  Memory.SetActive(false);
  // A page of 264 bytes splits into 246 + 18. The page is committed before it is loaded again, so
  // the read returns what flash holds.
  EXPECT_THAT(TakeRequests(),
              ElementsAre("load 0/1", "write 0@0+246", "write 0@246+18", "commit 0/1", "load 0/1",
                          "read 0@0+246", "read 0@246+18"));
  EXPECT_EQ(back, bytes);
}

TEST_F(ExtMemoryTest, ShrinkingThePacketSizeWhileBytesWaitSendsThemWhole) {
  const auto bytes = Pattern(100);
  Memory.SetActive(true);
  ASSERT_TRUE(Memory.Write(bytes.data(), 100));
  // The 100 bytes already waiting exceed the new limit of 40 but still go out as one packet. The
  // next 50 follow at offset 100 as 40 + 10, the last 10 being sent by the close.
  Memory.SetMaxPacketSize(40);
  ASSERT_TRUE(Memory.Write(bytes.data(), 50));
  Memory.SetActive(false);
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/1", "write 0@0+100", "write 0@100+40",
                                          "write 0@140+10", "commit 0/1"));
  EXPECT_EQ(FlashAt(100, 50), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 50));
}

TEST_F(ExtMemoryTest, OpeningWithoutTheBusRecordsNotConnectedAndStaysClosed) {
  Connection.DisconnectFromBus();
  // SetActive returns no result, so a failed opening shows only in GetActive and the last error.
  Memory.SetActive(true);
  EXPECT_FALSE(Memory.GetActive());
  EXPECT_EQ(Memory.GetLastError(), emeNotConnected);
}

TEST_F(ExtMemoryTest, NothingIsSentWithoutASelectedModule) {
  Ethernet->Disconnect();  // the unit stays current in the bus library
  Memory.SetActive(true);
  EXPECT_FALSE(Memory.WriteByte(1));
  EXPECT_EQ(Memory.GetLastError(), emeCommandFailed);
  // The bus's own call log is searched because Requests holds just what reached the unit, and
  // would not show a command that failed on the way.
  EXPECT_THAT(Bus->CallTexts(),
              ::testing::Not(::testing::Contains(::testing::StartsWith("SendCommand(16"))));
}

TEST_F(ExtMemoryTest, SeekingWhileDisconnectedDropsWhatWaitedToBeWritten) {
  const auto bytes = Pattern(140);
  Memory.SetActive(true);
  Memory.Seek(0);
  ASSERT_TRUE(Memory.Write(bytes.data(), 140));  // one packet sent, 8 bytes waiting
  Connection.DisconnectFromBus();
  // Position 5000 is 18 pages of 264 plus 248, which the reserved page turns into page 19, offset
  // 248.
  Memory.Seek(5000);
  ConnectModule();
  // Drops the load and the 132-byte packet sent before the disconnection from the log.
  TakeRequests();
  ASSERT_TRUE(Memory.WriteByte(0x42));
  Memory.SetActive(false);
  // Only the new byte reaches the new page, and page 1 is not committed with
  // whatever the module's page buffer holds.
  EXPECT_THAT(TakeRequests(), ElementsAre("load 0/19", "write 0@248+1", "commit 0/19"));
  EXPECT_EQ(FlashAt(5000, 2), (std::vector<std::uint8_t>{0x42, 0xFF}));
  EXPECT_EQ(FlashAt(0, 1)[0], 0xFF) << "the page left uncommitted keeps its old bytes";
}

TEST_F(ExtMemoryTest, ClosingAfterADisconnectedSeekCommitsNoPage) {
  const auto bytes = Pattern(140);
  Memory.SetActive(true);
  ASSERT_TRUE(Memory.Write(bytes.data(), 140));
  Connection.DisconnectFromBus();
  Memory.Seek(5000);
  ConnectModule();
  TakeRequests();
  Memory.SetActive(false);
  // A commit now would copy the module's page buffer, still holding page 1,
  // over the page of the new position.
  EXPECT_THAT(TakeRequests(), IsEmpty());
  // Linear start of page 19. The pattern begins 0, 7, 14, 21, so a wrong commit would replace the
  // erased 0xFF bytes here.
  EXPECT_EQ(FlashAt(18 * kPageSize, 4), std::vector<std::uint8_t>(4, 0xFF));
}

TEST_F(ExtMemoryTest, ClosingAfterTheBusWentAwaySendsNothingLater) {
  Memory.SetActive(true);
  // The single byte stays in the handler's buffer, so the close has something to send and finds no
  // bus.
  ASSERT_TRUE(Memory.WriteByte(9));
  Connection.DisconnectFromBus();
  Memory.SetActive(false);
  EXPECT_EQ(Memory.GetLastError(), emeNotConnected);
  ConnectModule();
  TakeRequests();
  // A second session must not send the byte left over from the first one.
  Memory.SetActive(true);
  Memory.SetActive(false);
  EXPECT_THAT(TakeRequests(), IsEmpty());
}

}  // namespace
}  // namespace reefdesk::test
