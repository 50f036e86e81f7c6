// Requests to the current device: the bodies of every request type, buffer
// rules, errors 21 and 22, the services built on commands, and broadcast.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scripted_bus.h"

namespace krymsbus {
namespace {

using testing::Answer;
using testing::Bytes;
using testing::ScriptedBusTest;

using Requests = ScriptedBusTest;

const unsigned char kSix[] = {1, 2, 3, 4, 5, 6};

// Runs every call against the same unit at address 5 and compares the body the unit recorded,
// after unescaping and unscrambling, with a literal one. The body starts at the request type and
// ends before the checksum.
TEST_F(Requests, EveryRequestTypeHasTheBodyOfItsTable) {
  struct Case {
    std::string name;
    std::function<void(TKryMSBus&, unsigned char*)> call;
    Bytes body;
  };
  // Codes above 255 take two bytes, low byte first: 300 is 0x012C and goes out as 0x2C, 0x01.
  // Vector indexes take two bytes whatever their value, so 0x105 becomes 5, 1. A selector of -1 is
  // left out, while 255 is sent as a byte after the code. One element goes as type 16 or 24;
  // several, or a whole vector, as 18 or 26 with a count.
  const Case cases[] = {
      {"SendCommand",
       [](TKryMSBus& b, unsigned char* buf) {
         buf[0] = 9;
         buf[1] = 8;
         int length = 2;
         b.SendCommand(77, buf, &length, 16);
       },
       {0, 77, 9, 8}},
      {"ReadBlock", [](TKryMSBus& b, unsigned char* buf) { b.ReadBlock(3, buf, 16); }, {2, 3}},
      {"GetData", [](TKryMSBus& b, unsigned char* buf) { b.GetData(12, buf, 16, -1); }, {16, 12}},
      {"GetData selector",
       [](TKryMSBus& b, unsigned char* buf) { b.GetData(12, buf, 16, 255); },
       {16, 12, 255}},
      {"GetData wide",
       [](TKryMSBus& b, unsigned char* buf) { b.GetData(300, buf, 16, -1); },
       {16, 0x2C, 0x01}},
      {"GetVector one",
       [](TKryMSBus& b, unsigned char* buf) { b.GetVector(12, buf, 16, 5, 1); },
       {16, 12, 5, 0}},
      {"GetVector four",
       [](TKryMSBus& b, unsigned char* buf) { b.GetVector(12, buf, 16, 0x105, 4); },
       {18, 12, 5, 1, 4}},
      {"GetVector whole",
       [](TKryMSBus& b, unsigned char* buf) { b.GetVector(12, buf, 16, 0, 0); },
       {18, 12, 0, 0, 0}},
      {"GetVectorElement",
       [](TKryMSBus& b, unsigned char* buf) { b.GetVectorElement(12, buf, 16, 0x203, 255); },
       {16, 12, 255, 3, 2}},
      {"GetMatrixElement",
       [](TKryMSBus& b, unsigned char* buf) { b.GetMatrixElement(12, buf, 16, 2, 3, -1); },
       {16, 12, 2, 3}},
      {"GetMatrixRow",
       [](TKryMSBus& b, unsigned char* buf) { b.GetMatrixRow(12, buf, 16, 2); },
       {18, 12, 2}},
      {"ReadByAddress",
       [](TKryMSBus& b, unsigned char* buf) { b.ReadByAddress(0x12345, buf, 16, 1); },
       {20, 1, 16, 0x45, 0x23, 0x01, 0x00}},
      {"SetData", [](TKryMSBus& b, unsigned char*) { b.SetData(12, kSix, 2, -1); }, {24, 12, 1, 2}},
      {"SetVector one",
       [](TKryMSBus& b, unsigned char*) { b.SetVector(12, kSix, 2, 7, 1); },
       {24, 12, 7, 0, 1, 2}},
      {"SetVector three",
       [](TKryMSBus& b, unsigned char*) { b.SetVector(12, kSix, 3, 7, 3); },
       {26, 12, 7, 0, 3, 1, 2, 3}},
      {"SetVectorElement",
       [](TKryMSBus& b, unsigned char*) { b.SetVectorElement(300, kSix, 1, 4, 255); },
       {24, 0x2C, 0x01, 255, 4, 0, 1}},
      {"SetMatrixElement",
       [](TKryMSBus& b, unsigned char*) { b.SetMatrixElement(12, kSix, 1, 2, 3, -1); },
       {24, 12, 2, 3, 1}},
      {"SetMatrixRow",
       [](TKryMSBus& b, unsigned char*) { b.SetMatrixRow(12, kSix, 6, 2); },
       {26, 12, 2, 1, 2, 3, 4, 5, 6}},
      {"WriteByAddress",
       [](TKryMSBus& b, unsigned char*) { b.WriteByAddress(0x12345, kSix, 2, 1); },
       {28, 1, 2, 0x45, 0x23, 0x01, 0x00, 1, 2}},
  };
  // The default flags 0x20 let the unit take two-byte codes; with flags 0 the cases using 300
  // would be refused before sending.
  ConnectToOneUnit();
  for (const Case& c : cases) {
    // Drops the previous case's frame so that exactly one body is left to compare.
    units.ClearFrames();
    unsigned char buffer[16] = {};
    c.call(bus, buffer);
    // Fatal, because the lines after it take the first element of the list.
    ASSERT_EQ(BodiesToUnit().size(), 1u) << c.name;
    EXPECT_EQ(BodiesToUnit().front(), c.body) << c.name;
    // L counts itself, the body and the checksum.
    EXPECT_EQ(units.Frames().front()[1], c.body.size() + 2) << c.name;
  }
}

TEST_F(Requests, SetMatrixRowGoesOnTheLineAsGoldenBytesWithAKnownKey) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  std::vector<std::uint8_t> wire;
  line.TakeHostBytes();
  // Host and unit must hold the same key or the unit could not read the frame. Key 0 leaves bytes
  // unchanged under XOR, so the plain frame shows on the line. Its checksum: 5 + 11 + 26 + 12 + 2
  // + 21 = 77, and 256 - 77 = 179 = 0xB3.
  bus.GetCurrentDevice()->SessionKey = 0x00;
  unit.key = 0x00;
  ASSERT_EQ(bus.SetMatrixRow(12, kSix, 6, 2), 6);
  // F0, address 5, L 11, type 26, code 12, row 2, six bytes, checksum.
  EXPECT_EQ(line.TakeHostBytes(),
            (Bytes{0xF0, 0x05, 0x0B, 0x1A, 0x0C, 0x02, 1, 2, 3, 4, 5, 6, 0xB3}));
  // The same frame with key 0x5A: every byte after the address scrambled.
  bus.GetCurrentDevice()->SessionKey = 0x5A;
  // Set again on both sides because the reply to the first request has moved the keys. Length 0x0B
  // now shows as 0x0B ^ 0x5A = 0x51 and checksum 0xB3 as 0xE9.
  unit.key = 0x5A;
  ASSERT_EQ(bus.SetMatrixRow(12, kSix, 6, 2), 6);
  EXPECT_EQ(line.TakeHostBytes(),
            (Bytes{0xF0, 0x05, 0x51, 0x40, 0x56, 0x58, 0x5B, 0x58, 0x59, 0x5E, 0x5F, 0x5C, 0xE9}));
}

TEST_F(Requests, ReadsCopyTheReplyDataOrKeepError21) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  unit.onRequest = [](const Bytes&) { return Answer{100, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}; };
  unsigned char buffer[10] = {};
  EXPECT_EQ(bus.GetData(12, buffer, 10, -1), 10);
  EXPECT_EQ(buffer[9], 10);
  // The same ten-byte reply with room for eight: the result is 0, not a shortened copy.
  EXPECT_EQ(bus.GetData(12, buffer, 8, -1), 0);
  EXPECT_EQ(bus.GetLastError(), mbeBufferTooSmall);
  EXPECT_EQ(BodiesToUnit().size(), 2u) << "the request itself was carried out";
}

TEST_F(Requests, AnAnswerWithoutTheDataAskedForIsIncomplete) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  std::size_t dataBytes = 0;
  // Captures the size by reference, so each case changes the reply by setting one variable and the
  // handler stays the same.
  unit.onRequest = [&dataBytes](const Bytes&) { return Answer{100, Bytes(dataBytes, 7)}; };
  unsigned char buffer[8] = {};
  struct Case {
    const char* name;
    std::size_t dataBytes;
    std::function<int()> read;
    int result;
    int error;
  } const cases[] = {
      {"GetData, no data", 0, [&] { return bus.GetData(12, buffer, 8, -1); }, 0,
       mbeNoOrIncompleteAnswer},
      {"GetVector, no data", 0, [&] { return bus.GetVector(12, buffer, 8, 0, 0); }, 0,
       mbeNoOrIncompleteAnswer},
      {"GetData, one byte", 1, [&] { return bus.GetData(12, buffer, 8, -1); }, 1, mbeNone},
      {"ReadByAddress, 2 of 4", 2, [&] { return bus.ReadByAddress(0, buffer, 4, 1); }, 0,
       mbeNoOrIncompleteAnswer},
      {"ReadByAddress, 4 of 4", 4, [&] { return bus.ReadByAddress(0, buffer, 4, 1); }, 4, mbeNone},
  };
  for (const Case& c : cases) {
    dataBytes = c.dataBytes;
    EXPECT_EQ(c.read(), c.result) << c.name;
    // Nothing clears the error between cases, so the mbeNone rows also show that a successful
    // request resets the error of the one before.
    EXPECT_EQ(bus.GetLastError(), c.error) << c.name;
  }
}

TEST_F(Requests, WideCodesToANarrowDeviceAreRefusedWithoutSending) {
  // Flags 0 describe a unit that takes one-byte codes only. 256 is the first code refused and 255
  // the last accepted.
  testing::PeerUnit& unit = ConnectToOneUnit(0x00);
  unit.onRequest = [](const Bytes&) { return Answer{100, Bytes{9}}; };
  unsigned char buffer[4];
  EXPECT_EQ(bus.GetData(300, buffer, 4, -1), 0);
  EXPECT_EQ(bus.GetLastError(), mbeWideIndexUnsupported);
  EXPECT_EQ(bus.SetVector(256, kSix, 1, 0, 1), 0);
  EXPECT_EQ(bus.GetLastError(), mbeWideIndexUnsupported);
  EXPECT_TRUE(BodiesToUnit().empty());
  EXPECT_EQ(bus.GetData(255, buffer, 4, -1), 1);
  EXPECT_EQ(bus.GetLastError(), mbeNone);
  EXPECT_EQ(BodiesToUnit().size(), 1u);
}

TEST_F(Requests, RequestsThatCannotFitAFrameAreRefusedWithoutSending) {
  ConnectToOneUnit();
  const std::vector<unsigned char> big(300, 7);
  EXPECT_EQ(bus.SetData(12, big.data(), 252, -1), 0) << "type, code and 252 bytes make L 256";
  EXPECT_EQ(bus.GetLastError(), mbeArgumentOutOfRange);
  unsigned char buffer[300];
  // The request itself would be short; it is the reply that cannot fit, since 253 data bytes plus
  // length, code and checksum make 256.
  EXPECT_EQ(bus.ReadByAddress(0, buffer, 253, 1), 0);
  EXPECT_EQ(bus.GetLastError(), mbeArgumentOutOfRange);
  // Same limit as for SetData: type, command and 252 bytes again give L 256. The length is also an
  // output, and a refused command sets it to 0.
  int length = 252;
  std::vector<unsigned char> command(big);
  EXPECT_FALSE(bus.SendCommand(3, command.data(), &length, 0));
  EXPECT_EQ(length, 0);
  EXPECT_EQ(bus.GetLastError(), mbeArgumentOutOfRange);
  EXPECT_EQ(bus.SetData(12, nullptr, 4, -1), 0) << "no data behind a count";
  EXPECT_TRUE(BodiesToUnit().empty());
  // The largest that fits: 251 data bytes after type and code.
  EXPECT_EQ(bus.SetData(12, big.data(), 251, -1), 251);
  // L is one byte: itself, type, code, 251 data bytes and the checksum add up to 255, the highest
  // it can hold.
  EXPECT_EQ(units.Frames().back()[1], 255);
}

TEST_F(Requests, SendCommandCopiesWhatFitsAndReportsTheWholeLength) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  unit.onRequest = [](const Bytes&) { return Answer{100, Bytes{11, 12, 13, 14, 15}}; };
  // The last two bytes are markers: with a capacity of 2 given below, a copy running past it would
  // overwrite them.
  unsigned char buffer[4] = {0, 0, 0xEE, 0xEE};
  // In: no parameters to send. Out: the full reply length, 5, even though only two bytes were
  // copied, so the caller can tell that data was cut.
  int length = 0;
  EXPECT_TRUE(bus.SendCommand(6, buffer, &length, 2));
  EXPECT_EQ(length, 5);
  EXPECT_EQ(buffer[0], 11);
  EXPECT_EQ(buffer[1], 12);
  EXPECT_EQ(buffer[2], 0xEE);
}

TEST_F(Requests, ReadDeviceInfoZeroFillsWhatAShortAnswerLeavesOut) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  // Without this handler the scripted unit would pad its answer to 20 bytes and the short case
  // could not arise.
  unit.onRequest = [](const Bytes&) { return Answer{100, Bytes{9, 0x34}}; };
  ASSERT_TRUE(bus.ReadDeviceInfo());
  const TDeviceProperties* device = bus.GetCurrentDevice();
  EXPECT_EQ(device->DeviceClass, 9);
  EXPECT_EQ(device->Model, 0x34);
  EXPECT_EQ(device->VersionMinor, 0);
  EXPECT_EQ(device->HardwareRevision, 0);
  EXPECT_EQ(device->VersionMajor, 0);
}

TEST_F(Requests, ChangeBaudRateSendsHalfTheRateThenMovesThePort) {
  ConnectToOneUnit();
  EXPECT_TRUE(bus.ChangeBaudRate(9600));
  EXPECT_TRUE(bus.ChangeBaudRate(131000));
  // Half the rate, low byte first: 9600 / 2 = 4800 = 0x12C0 and 131000 / 2 = 65500 = 0xFFDC.
  // Halving is what makes 131000 fit two bytes.
  EXPECT_EQ(BodiesToUnit(), (std::vector<Bytes>{{0, 10, 0xC0, 0x12}, {0, 10, 0xDC, 0xFF}}));
  EXPECT_EQ(bus.GetBaudRate(), 131000u);
  // The line itself must run at the new rate, not just the value the object reports.
  EXPECT_EQ(line.HostBaudRate(), 131000u);
  EXPECT_FALSE(bus.ChangeBaudRate(131001));
  EXPECT_EQ(bus.GetLastError(), mbeArgumentOutOfRange);
}

TEST_F(Requests, ChangeEchoModeTellsTheDeviceAndSetsTheEcho) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  EXPECT_TRUE(bus.ChangeEchoMode(false));
  // EchoType is 2 for off and 1 for on. The byte sent to the device is reversed against the
  // argument: 1 switches the echo off, 0 switches it on.
  EXPECT_EQ(bus.GetCurrentDevice()->EchoType, 2);
  EXPECT_TRUE(bus.ChangeEchoMode(true));
  EXPECT_EQ(bus.GetCurrentDevice()->EchoType, 1);
  EXPECT_TRUE(bus.GetEcho());
  EXPECT_EQ(BodiesToUnit(), (std::vector<Bytes>{{0, 11, 1}, {0, 11, 0}}));
  // From now on every byte must come back.
  unit.echoes = true;
  EXPECT_EQ(bus.SetData(3, kSix, 1, -1), 1);
  EXPECT_EQ(BodiesToUnit().size(), 3u);
}

// With no device to tell, the call still succeeds and changes the local setting, and not one byte
// goes out.
TEST(RequestsWhileDisconnected, ChangeEchoModeOnlySetsTheEcho) {
  testing::InProcessBus fixture;
  fixture.bus.SetEcho(true);
  EXPECT_TRUE(fixture.bus.ChangeEchoMode(false));
  EXPECT_FALSE(fixture.bus.GetEcho());
  EXPECT_TRUE(fixture.line.TakeHostBytes().empty());
}

TEST_F(Requests, StoreChangesSendsItsKeyAndReconnectsWhenAsked) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  // The unit's standard answer has no data, so no reconnection is asked for and the call simply
  // succeeds.
  EXPECT_TRUE(bus.StoreChanges());
  EXPECT_EQ(BodiesToUnit().back(), (Bytes{0, 15, 0xAC}));
  // Bit 1 asks the PC to join again; with no master on the bus that fails.
  unit.onRequest = [](const Bytes&) { return Answer{100, Bytes{0x02}}; };
  // Joining the bus in the fixture left this at 0, which makes the object master at once. With 100
  // it waits for another master first, and none exists.
  bus.SetConnectionTimeout(100);
  EXPECT_FALSE(bus.StoreChanges());
  EXPECT_FALSE(bus.GetBusConnected());
}

TEST_F(Requests, BroadcastGoesToEveryDeviceUnscrambledAndReadsNothing) {
  testing::PeerUnit& unit = ConnectToOneUnit();
  // Discards the bytes of connecting, so that the capture checked below begins with the first
  // broadcast.
  line.TakeHostBytes();
  // The session key advances with replies; a broadcast gets none, so the key must stay or the next
  // normal request would be unreadable to the unit.
  const std::uint8_t keyBefore = bus.GetCurrentDevice()->SessionKey;
  bus.SetBroadCastMode(true);
  ASSERT_TRUE(bus.GetBroadCastMode());
  const unsigned char stamp[] = {1, 2};
  // Long after the last reply: no trailing bytes are awaited either.
  clock.AdvanceTo(clock.NowMs() + 100);
  // The clock is virtual and moves only when something waits, so an equal time afterwards proves
  // that neither call waited.
  const std::int64_t start = clock.NowMs();
  // Returns the number of bytes sent, although no device confirms them.
  EXPECT_EQ(bus.SetData(0x80, stamp, 2, -1), 2);
  unsigned char buffer[8];
  EXPECT_EQ(bus.GetData(1, buffer, 8, -1), 0);
  EXPECT_EQ(clock.NowMs(), start) << "nothing is awaited";
  bus.SetBroadCastMode(false);
  // The checksum counts the broadcast address: 254 + 6 + 24 + 128 + 1 + 2 + 0x61 = 0 mod 256.
  const Bytes wire = line.TakeHostBytes();
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 8), (Bytes{0xF0, 0xFE, 0x06, 24, 0x80, 1, 2, 0x61}));
  EXPECT_EQ(bus.GetCurrentDevice()->SessionKey, keyBefore);
  // The read was sent as well, though it can bring nothing back. No scripted unit lives at 254, so
  // these frames are recorded without applying a key.
  EXPECT_EQ(units.BodiesTo(254).size(), 2u);
  (void)unit;
}

TEST_F(Requests, BroadcastToADeviceWithoutASessionIsRefusedAndSendsNothing) {
  ConnectToOneUnit();
  // Takes the session away on the host's side only, leaving the device current.
  bus.GetCurrentDevice()->SessionOpen = 0;
  bus.SetBroadCastMode(true);
  line.TakeHostBytes();
  unsigned char stamp[] = {1, 2};
  int length = 2;
  EXPECT_FALSE(bus.SendCommand(128, stamp, &length, 2));
  EXPECT_EQ(bus.GetLastError(), mbeNoSession);
  EXPECT_EQ(bus.SetData(0x80, stamp, 2, -1), 0);
  EXPECT_EQ(bus.GetLastError(), mbeNoSession);
  EXPECT_TRUE(line.TakeHostBytes().empty());
  // The refusal must not open a session along the way.
  EXPECT_EQ(bus.GetCurrentDevice()->SessionOpen, 0);
  // Off again, the first request opens the session as usual.
  bus.SetBroadCastMode(false);
  EXPECT_TRUE(bus.SendCommand(128, stamp, &length, 2)) << "error " << bus.GetLastError();
  EXPECT_EQ(bus.GetCurrentDevice()->SessionOpen, 1);
}

}  // namespace
}  // namespace krymsbus
