// Commands of type 0, in the application and in the boot loader.
#include <gtest/gtest.h>

#include "boot_loader.h"
#include "data_requests.h"
#include "test_units.h"
#include "unit_commands.h"

namespace unitsim {
namespace {

using testing::makeTestUnit;

// Routes a request by the unit's state, so one test can follow a unit into its boot loader and out
// again with the same call. It does not run reply.afterwards, which lets a test look at the unit
// between the reply and its effect.
Reply command(Unit& unit, const Bytes& commandAndData) {
  if (unit.boot.active) return answerBootLoaderRequest(unit, kCommandType, commandAndData);
  return answerCommand(unit, commandAndData, nullptr);
}

// As the bus does it: the reply goes out, then the unit acts on it.
Reply commandAndAct(Unit& unit, const Bytes& commandAndData) {
  Reply reply = command(unit, commandAndData);
  // A reply can come without a follow-up, and an empty one must not be called.
  if (reply.afterwards) reply.afterwards();
  return reply;
}

// The reply holds a kind byte, the element size and the dimensions, low byte first: 300 is 0x012C
// and goes out as 0x2C, 0x01. A matrix gives its rows in one byte and then its columns in two, so
// 4 x 10 reads 4, 10, 0.
TEST(UnitCommands, DescriptorRepliesGiveKindSizeAndDimensions) {
  Unit unit = makeTestUnit();
  // A vector of 300 two-byte elements.
  EXPECT_EQ(command(unit, {4, 255, 1}).data, (Bytes{0x10, 2, 0x2C, 0x01}));
  // A signed structured matrix of 4 rows and 10 columns with 5-byte records.
  EXPECT_EQ(command(unit, {4, 255, 2}).data, (Bytes{0x2C, 5, 4, 10, 0}));
  EXPECT_EQ(command(unit, {4, 255, 0}).data, (Bytes{0x00, 2, 0, 0}));
  // The three-byte form carries the high byte; the two-byte form does not.
  EXPECT_EQ(command(unit, {4, 255, 0x2C, 0x01}).data, (Bytes{0x00, 1, 0, 0}));
  // The same 0x2C that was the low byte of 300 above is now the whole code, 44.
  EXPECT_EQ(command(unit, {4, 255, 0x2C}).code, kRefused) << "item 44 is unknown";
  EXPECT_EQ(command(unit, {4, 0, 1}).code, kNegative) << "marker byte missing";
}

TEST(UnitCommands, DeviceInformationAndBufferLength) {
  Unit unit = makeTestUnit();
  // The test unit has a different number in each identity field, so a swapped pair would show:
  // class 3 comes first, and the last three bytes compared are minor version 2, hardware revision
  // 9 and major version 4.
  const Bytes info = command(unit, {1}).data;
  ASSERT_EQ(info.size(), 20u);
  EXPECT_EQ(Bytes(info.begin(), info.begin() + 6), (Bytes{3, 0x06, 0x01, 2, 9, 4}));
  EXPECT_EQ(command(unit, {9, 0}).data, (Bytes{200, 0}));
}

// The command carries half the baud rate, low byte first: 0x12C0 is 4800 and means 9600, and
// 0xFFDC is 65500 and means 131000, which two bytes could not hold undivided.
TEST(UnitCommands, BaudRateAndEchoChangeOnlyAfterTheReply) {
  Unit unit = makeTestUnit();
  Reply reply = command(unit, {10, 0xC0, 0x12});
  EXPECT_EQ(reply.code, kDone);
  EXPECT_EQ(unit.baudRate, 9600u) << "the reply still goes out at the old rate";
  // The requested rate equals the one the unit started with, so another value is set first to make
  // the effect of afterwards visible.
  unit.baudRate = 19200;
  reply.afterwards();
  EXPECT_EQ(unit.baudRate, 9600u);
  commandAndAct(unit, {10, 0xDC, 0xFF});
  EXPECT_EQ(unit.baudRate, 131000u);

  // The data byte is inverted: 0 turns the echo on, 1 turns it off, and other values such as 2 are
  // refused.
  commandAndAct(unit, {11, 0});
  EXPECT_TRUE(unit.echoes);
  commandAndAct(unit, {11, 1});
  EXPECT_FALSE(unit.echoes);
  EXPECT_EQ(command(unit, {11, 2}).code, kNegative);
}

// The echo byte is present only when reportsEcho is set, and has the sense of command 11: 0 while
// the unit echoes, 1 while it does not. The identifier 0x1234 goes out low byte first even when
// the unit is flagged big-endian.
TEST(UnitCommands, EnumerationAnswerCarriesFlagsEchoByteAndIdentifier) {
  Unit unit = makeTestUnit();
  unit.identity.bigEndian = true;
  EXPECT_EQ(unit.enumerationAnswer(), (Bytes{0x22, 0x34, 0x12}));
  unit.identity.reportsEcho = true;
  unit.identity.bigEndian = false;
  unit.identity.wideIndex = false;
  unit.echoes = false;
  EXPECT_EQ(unit.enumerationAnswer(), (Bytes{0x80, 1, 0x34, 0x12}));
  unit.echoes = true;
  EXPECT_EQ(unit.enumerationAnswer(), (Bytes{0x80, 0, 0x34, 0x12}));
}

TEST(UnitCommands, SessionKeyStartsFromSeedAndIdentifier) {
  Unit unit = makeTestUnit();
  unit.openSession(0xF0);
  EXPECT_TRUE(unit.sessionOpen);
  // The sum wraps at one byte: 0xF0 + 0x34 + 0x12 is 0x136, which leaves the key 0x36.
  EXPECT_EQ(unit.sessionKey, static_cast<std::uint8_t>(0xF0 + 0x34 + 0x12));
  commandAndAct(unit, {13});
  EXPECT_FALSE(unit.sessionOpen) << "a reset needs a new session";
}

// kRejected answers a command that this model or state does not take at all, whatever its data. A
// command it does take but with wrong data gets kNegative, as the other tests show.
TEST(UnitCommands, UnknownAndForeignCommandsAreRejected) {
  Unit unit = makeTestUnit(kPowerUnit);
  EXPECT_EQ(command(unit, {99}).code, kRejected);
  EXPECT_EQ(command(unit, {14, 1, 2, 3, 0}).code, kRejected) << "only the controller lists";
  EXPECT_EQ(command(unit, {16, 0, 1, 0, 0}).code, kRejected) << "only the Ethernet module";
  EXPECT_EQ(command(unit, {15, 0xAC}).data, (Bytes{0}));
}

// The journal keeps each accepted write, repeats included, while setting() gives the latest value:
// 16 is written as 1 and then 0, so it reads 0. The write without a value leaves no entry.
TEST(UnitCommands, SmsSettingsGoToTheJournalInOrder) {
  Unit sms = makeTestUnit(kSmsModule);
  EXPECT_EQ(command(sms, {136, 16, 1}).code, kDone);
  EXPECT_EQ(command(sms, {136, 3, 9}).code, kDone);
  EXPECT_EQ(command(sms, {136, 16, 0}).code, kDone);
  EXPECT_EQ(command(sms, {136, 16}).code, kNegative) << "no value";
  EXPECT_EQ(sms.journal.settings(),
            (std::deque{SettingWrite{16, 1}, SettingWrite{3, 9}, SettingWrite{16, 0}}));
  EXPECT_EQ(sms.journal.setting(16), 0);
  EXPECT_EQ(sms.journal.setting(3), 9);
  EXPECT_FALSE(sms.journal.setting(4).has_value());
  Unit powerUnit = makeTestUnit(kPowerUnit);
  EXPECT_EQ(command(powerUnit, {136, 16, 0}).code, kRejected);
  EXPECT_TRUE(powerUnit.journal.settings().empty());
}

TEST(UnitCommands, SmsModuleAnswersANewBatteryWithItsReplyByte) {
  Unit sms = makeTestUnit(kSmsModule);
  EXPECT_EQ(command(sms, {131, 0, 1, 100, 0}).data, (Bytes{0}));
  sms.newBatteryReply = 3;
  EXPECT_EQ(command(sms, {131, 0, 1, 100, 0}).data, (Bytes{3}));
  EXPECT_EQ(command(sms, {131, 0, 1}).code, kNegative) << "the value missing";
}

// Walks one download from entry to restart. Command 31 starts a pass and empties the image, the
// lines that follow are stored in order, and 35 returns to the application. Commands 31, 37 and 35
// leave no line in the image.
TEST(UnitCommands, BootLoaderDownloadKeepsTheImageAndReturnsWithTheNewVersion) {
  Unit unit = makeTestUnit(kPowerUnit);
  unit.openSession(1);
  EXPECT_EQ(command(unit, {2, 'x'}).code, kNegative);
  commandAndAct(unit, {2, 'b'});
  EXPECT_TRUE(unit.boot.active);
  EXPECT_FALSE(unit.sessionOpen);
  EXPECT_EQ(unit.currentModel(), 0);
  EXPECT_EQ(command(unit, {1}).data[1], 0) << "model 0 in the boot loader";
  EXPECT_EQ(command(unit, {30}).data, (Bytes{0, 0x01, 0x01, 0, 0, 0}));
  EXPECT_EQ(answerBootLoaderRequest(unit, kReadType, Bytes{0}).code, kRejected);

  EXPECT_EQ(command(unit, {34, 0x0A}).code, kRejected) << "no line before the start";
  unit.failDownloadLine = 2;
  EXPECT_EQ(command(unit, {31}).code, kDone);
  EXPECT_EQ(command(unit, {34, 0x0A, 0x1B}).code, kDone);
  EXPECT_EQ(command(unit, {32, 0x01}).code, kNegative) << "line 2 fails on the first pass";
  EXPECT_EQ(command(unit, {31}).code, kDone);
  EXPECT_EQ(command(unit, {34, 0x0A, 0x1B}).code, kDone);
  EXPECT_EQ(command(unit, {32, 0x01}).code, kDone) << "the second pass goes through";
  EXPECT_EQ(command(unit, {33}).code, kDone);
  EXPECT_EQ(unit.boot.pass, 2);
  const std::vector<DownloadLine> expected{{34, {0x0A, 0x1B}}, {32, {0x01}}, {33, {}}};
  EXPECT_EQ(unit.boot.image, expected);
  EXPECT_EQ(command(unit, {37, 0}).code, kDone);

  commandAndAct(unit, {35});
  EXPECT_FALSE(unit.boot.active);
  EXPECT_FALSE(unit.sessionOpen);
  EXPECT_EQ(unit.currentModel(), kPowerUnit);
  EXPECT_EQ(unit.identity.versionMajor, 4);
  // The unit was built as version 4.2 with 4.3 set as the next one, and finishing the download
  // moves it there.
  EXPECT_EQ(unit.identity.versionMinor, 3);
  EXPECT_EQ(unit.boot.image, expected) << "kept for comparison";
}

// With applicationModel 0, command 30 reports zeros where the test above gets 0x01, 0x01. The real
// model shows only once a download has ended with command 35.
TEST(UnitCommands, AUnitSwitchedOnInItsBootLoaderKeepsEveryDownloadAndStartsItsApplication) {
  Unit unit = makeTestUnit(kController);
  unit.bootLoader.atPowerOn = true;
  unit.bootLoader.applicationModel = 0;  // it does not know what it is
  unit.bootLoader.nextMajor = 7;
  unit.bootLoader.nextMinor = 17;
  unit.powerOn();
  EXPECT_EQ(unit.currentModel(), 0);
  EXPECT_EQ(command(unit, {30}).data, (Bytes{0, 0, 0, 0, 0, 0}));

  // The refused line spoils every pass.
  unit.failDownloadLine = 1;
  unit.failLineEveryPass = true;
  for (int pass = 1; pass <= 3; ++pass) {
    EXPECT_EQ(command(unit, {31}).code, kDone);
    EXPECT_EQ(command(unit, {34, 0x01}).code, kNegative) << "pass " << pass;
  }
  unit.failDownloadLine.reset();
  const auto download = [&unit](std::uint8_t byte) {
    command(unit, {31});
    command(unit, {34, byte});
    commandAndAct(unit, {35});
  };
  download(0x01);
  EXPECT_EQ(unit.currentModel(), kController);
  commandAndAct(unit, {2, 'b'});
  download(0x02);
  // Only the two downloads ended with command 35 are listed; the three spoiled passes left nothing
  // behind.
  const std::vector<std::vector<DownloadLine>> both{{{34, {0x01}}}, {{34, {0x02}}}};
  EXPECT_EQ(unit.boot.downloads, both);

  // Command 37 without data: the application it holds, at the same version.
  commandAndAct(unit, {2, 'b'});
  const std::uint8_t minor = unit.identity.versionMinor;
  EXPECT_EQ(commandAndAct(unit, {37, 0}).code, kDone);
  EXPECT_TRUE(unit.boot.active) << "one data byte only checks";
  EXPECT_EQ(commandAndAct(unit, {37}).code, kDone);
  EXPECT_FALSE(unit.boot.active);
  EXPECT_FALSE(unit.sessionOpen);
  EXPECT_EQ(unit.identity.versionMinor, minor);
  EXPECT_EQ(unit.boot.downloads, both);
}

TEST(UnitCommands, ClockWriteThenRead) {
  Unit unit = makeTestUnit(kController);
  unit.clockLost = true;
  EXPECT_EQ(command(unit, {128, 0}).data, (Bytes{0x08}));
  // 12:00:00 on day 9000 (a Friday: (9000 + 5) mod 7 = 3 counts from Monday 0).
  const std::uint32_t noon = 43200;
  // The first byte 0x87 writes and 0 reads. Seconds of the day follow in three bytes, the weekday
  // in one and the day number in two, all low byte first: 0x2328 is 9000.
  EXPECT_EQ(
      command(unit, {128, 0x87, noon & 0xFF, (noon >> 8) & 0xFF, noon >> 16, 4, 0x28, 0x23}).code,
      kDone);
  const Bytes read = command(unit, {128, 0}).data;
  ASSERT_EQ(read.size(), 7u);
  EXPECT_EQ(read[0], 0x07);
  const std::uint32_t seconds = read[1] | read[2] << 8 | read[3] << 16;
  // The clock runs on between write and read, so up to five seconds are allowed.
  EXPECT_GE(seconds, noon);
  EXPECT_LE(seconds, noon + 5);
  // The weekday is worked out from the day number, not stored: 4 was written and 3 comes back.
  EXPECT_EQ(read[4], 3);
  EXPECT_EQ(read[5] | read[6] << 8, 9000);
  Unit sensor = makeTestUnit(kSensorUnit);
  EXPECT_EQ(command(sensor, {128, 0}).code, kRejected) << "sensor units keep no readable clock";
}

// The byte after 16 selects the step: 0 loads a page into the buffer, 3 changes the buffer, 1
// stores it in a page and 2 reads it back. Loading first matters, since storing writes the whole
// page and the bytes around "AB" must survive.
TEST(UnitCommands, ExternalMemoryMovesPagesThroughThePageBuffer) {
  Unit unit = makeTestUnit(kEthernetModule);
  // Write "AB" at offset 10 of chip 1 page 5 through the page buffer.
  EXPECT_EQ(command(unit, {16, 0, 5, 0, 1}).code, kDone);
  EXPECT_EQ(command(unit, {16, 3, 10, 0, 1, 2, 'A', 'B'}).code, kDone);
  EXPECT_EQ(command(unit, {16, 1, 5, 0, 1}).code, kDone);
  // The chips lie end to end with 2048 pages of 264 bytes each, so chip 1 page 5 offset 10 is byte
  // 542002.
  const std::size_t at = (2048 + 5) * 264 + 10;
  EXPECT_EQ(unit.flash->bytes[at], 'A');
  EXPECT_EQ(command(unit, {16, 2, 10, 0, 1, 3}).data, (Bytes{'A', 'B', 0xFF}));
  // Offset 256 plus 9 bytes ends at 265, one more than the page holds.
  EXPECT_EQ(command(unit, {16, 2, 0x00, 0x01, 1, 9}).code, kNegative) << "past the page end";
  EXPECT_EQ(command(unit, {16, 0, 0, 8, 0}).code, kNegative) << "page 2048 does not exist";
  EXPECT_EQ(command(unit, {16, 2, 0, 0, 1, 253}).code, kNegative) << "longer than one reply";
  EXPECT_EQ(command(unit, {16, 2, 0, 0, 1, 252}).data.size(), 252u);
}

TEST(UnitCommands, FlashCheckIsCrc32Mpeg2OverTheInclusiveRange) {
  Unit unit = makeTestUnit(kEthernetModule);
  // The standard check string, placed on chip 1 page 5 from offset 10.
  const std::size_t at = (2048 + 5) * 264 + 10;
  const std::string check = "123456789";
  std::copy(check.begin(), check.end(), unit.flash->bytes.begin() + at);
  // The range names its last byte, hence the minus one: 542002 to 542010 covers nine bytes. Both
  // addresses go out high byte first, with a leading 0 because they fit in 24 bits.
  const std::size_t end = at + check.size() - 1;
  const auto crc = command(
      unit, {138, 0, static_cast<std::uint8_t>(at >> 16), static_cast<std::uint8_t>(at >> 8),
             static_cast<std::uint8_t>(at), 0, static_cast<std::uint8_t>(end >> 16),
             static_cast<std::uint8_t>(end >> 8), static_cast<std::uint8_t>(end)});
  // The check value 0x0376E6E7 comes high byte first, unlike the low-first numbers of the other
  // commands.
  EXPECT_EQ(crc.data, (Bytes{0x03, 0x76, 0xE6, 0xE7}));
  EXPECT_EQ(command(unit, {138, 0, 0, 0, 9, 0, 0, 0, 8}).code, kNegative) << "end before start";
}

}  // namespace
}  // namespace unitsim
