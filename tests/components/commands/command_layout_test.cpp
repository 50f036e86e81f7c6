// The request bytes of every command layout, written out by hand.

#include "clock_command.h"
#include "ext_memory_commands.h"
#include "firmware_commands.h"
#include "link_commands.h"
#include "module_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace reefdesk::commands;
using Bytes = std::vector<std::uint8_t>;

// One row of the table: the request as its builder made it, next to the command number, data bytes
// and reply capacity expected of it.
struct GoldenRequest {
  std::string layout;
  CommandRequest built;
  int command;
  Bytes data;
  std::size_t replyCapacity;
};

// Builders that can refuse their arguments return an optional, which the table dereferences with a
// star. Arguments in those rows must therefore be ones the builder accepts; a refused one would be
// undefined behaviour here, not a failed check.
std::vector<GoldenRequest> goldenRequests() {
  // The line travels unchanged, leading length and address bytes included; its start character is
  // not sent but picks the command: '>' 32, '@' 33, ':' 34.
  const Bytes line = {0x10, 0x00, 0xAA};
  // Words go low byte first: 300 is 0x012C and travels as 2C 01, page 2047 as FF 07, and -25 as
  // its two's complement 0xFFE7. The flash CRC range is the exception, most significant byte
  // first, with an inclusive end: 8712 + 1000 - 1 = 9711. The baud rate is sent halved, so 9600
  // becomes 4800 = 0x12C0. Echo is inverted: off sends 1, on sends 0. A forced clock write differs
  // from a plain one in bit 0x10 of its first byte.
  return {
      {"device info", deviceInfo(), 1, {}, 20},
      {"enter boot loader", enterBootLoader(), 2, {0x62}, 0},
      {"program versions", programVersions(), 3, {254, 1}, 20},
      {"describe, narrow index", *describeData(44, false), 4, {255, 44}, 20},
      {"describe, wide index", *describeData(300, true), 4, {255, 0x2C, 0x01}, 20},
      {"describe, low code to a wide unit", *describeData(44, true), 4, {255, 44, 0}, 20},
      {"hold before dimmable update", holdForDimmableUpdate(30), 6, {2, 30, 0}, 3},
      {"hold after dimmable update", holdForDimmableUpdate(5), 6, {2, 5, 0}, 3},
      {"buffer length", bufferLength(), 9, {0}, 10},
      {"baud rate 9600", *baudRate(9600), 10, {0xC0, 0x12}, 2},
      {"baud rate 115200", *baudRate(115200), 10, {0x00, 0xE1}, 2},
      {"echo off", echoMode(false), 11, {1}, 1},
      {"echo on", echoMode(true), 11, {0}, 1},
      {"release bus", releaseBus(0x7E, 0x1234), 12, {0x7E, 0x34, 0x12}, 3},
      {"reset", reset(), 13, {}, 0},
      {"device list", deviceList(0x7E, 0x1234, 3), 14, {0x7E, 0x34, 0x12, 3}, 255},
      {"store changes", storeChanges(), 15, {0xAC}, 1},
      {"load page", extMemoryLoadPage(1, 0), 16, {0, 1, 0, 0}, 256},
      {"commit page", extMemoryCommitPage(2047, 1), 16, {1, 0xFF, 0x07, 1}, 256},
      {"read packet", *extMemoryReadPacket(132, 0, 132), 16, {2, 0x84, 0x00, 0, 132}, 256},
      {"write packet",
       *extMemoryWritePacket(260, 1, Bytes{1, 2, 3, 4}),
       16,
       {3, 0x04, 0x01, 1, 4, 1, 2, 3, 4},
       256},
      {"boot loader info", bootLoaderInfo(), 30, {}, 10},
      {"download start", downloadStart(), 31, {}, 0},
      {"download line >", *downloadLine('>', line), 32, line, 0},
      {"download line @", *downloadLine('@', line), 33, line, 0},
      {"download line :", *downloadLine(':', line), 34, line, 0},
      {"download end", downloadEnd(), 35, {}, 0},
      {"leave boot loader, found unit", leaveBootLoaderOfFoundUnit(), 37, {0}, 1},
      {"leave boot loader, current device", leaveBootLoaderOfCurrentDevice(), 37, {}, 0},
      {"clock read", clockRead(), 128, {0}, 100},
      // 12:34:56 is second 45296 (0x00B0F0); day 8766 is 0x223E.
      {"clock write",
       clockWrite({45296, 2, 8766, false}),
       128,
       {0x87, 0xF0, 0xB0, 0x00, 2, 0x3E, 0x22},
       100},
      {"clock write, forced",
       clockWrite({86399, 6, 0, true}),
       128,
       {0x97, 0x7F, 0x51, 0x01, 6, 0, 0},
       100},
      {"prepare sensor log", prepareSensorLog(), 129, {5}, 1},
      {"SMS module new battery", smsNewBattery(), 131, {0, 1, 100, 0}, 4},
      {"sensor point, negative raw value",
       calibration(1, CalibrationStep::Point, static_cast<std::uint16_t>(-25)),
       131,
       {1, 1, 0xE7, 0xFF},
       4},
      {"sensor reset", calibration(2, CalibrationStep::Reset), 131, {2, 4, 0, 0}, 4},
      {"pump end with millilitres",
       calibration(0, CalibrationStep::End, 1000),
       131,
       {0, 2, 0xE8, 0x03},
       4},
      {"pump abort", calibration(3, CalibrationStep::Abort), 131, {3, 3, 0, 0}, 4},
      {"SMS status polling on", smsSetting(SmsParameter::StatusPolling, 1), 136, {16, 1}, 2},
      {"SMS disabled", smsSetting(SmsParameter::Enable, 0), 136, {4, 0}, 2},
      {"test e-mail", sendTestMail(), 137, {}, 0},
      // File system at page 33, 1000 bytes: 8712 .. 9711.
      {"flash CRC", flashCrc(8712, 9711), 138, {0x00, 0x00, 0x22, 0x08, 0x00, 0x00, 0x25, 0xEF}, 8},
      {"dimmer mode", dimmerMode(2), 139, {255, 255, 2, 255, 255}, 1},
  };
}

TEST(CommandLayout, RequestsCarryTheirGoldenBytes) {
  for (const GoldenRequest& golden : goldenRequests()) {
    // Names the layout in each failure message, since all rows run in one test.
    SCOPED_TRACE(golden.layout);
    // Compared as a plain number, so renumbering an enumerator fails here even if the builders and
    // the enum still agree with each other.
    EXPECT_EQ(static_cast<int>(golden.built.Command), golden.command);
    EXPECT_EQ(golden.built.Data, golden.data);
    EXPECT_EQ(golden.built.ReplyCapacity, golden.replyCapacity);
  }
}

// The numbers are part of the protocol with the device, so they are repeated as literals and not
// taken from the enum.
TEST(CommandLayout, NamedNumbersMatchTheCatalogue) {
  EXPECT_EQ(static_cast<int>(DeviceCommand::bcDeviceInfo), 1);
  EXPECT_EQ(static_cast<int>(DeviceCommand::bcExtMemory), 16);
  EXPECT_EQ(static_cast<int>(DeviceCommand::bcBootLoaderInfo), 30);
  EXPECT_EQ(static_cast<int>(DeviceCommand::bcLeaveBootLoader), 37);
  EXPECT_EQ(static_cast<int>(DeviceCommand::bcSmsSetting), 136);
  EXPECT_EQ(static_cast<int>(DeviceCommand::bcDimmerMode), 139);
}

TEST(CommandLayout, RefusesWhatNoRequestCanCarry) {
  EXPECT_FALSE(baudRate(1));       // rate / 2 = 0
  EXPECT_FALSE(baudRate(131072));  // rate / 2 above 16 bits
  // Integer division makes this 65535, the largest value that fits the 16-bit field.
  EXPECT_TRUE(baudRate(131071));
  // 255 is the largest index a narrow unit's single byte can hold; 256 would wrap to 0.
  EXPECT_TRUE(describeData(255, false));
  EXPECT_FALSE(describeData(256, false));  // would describe item 0 instead
  // '#' has no command of its own, unlike the three start characters in the table above.
  EXPECT_FALSE(downloadLine('#', Bytes{1}));
  // A line may fill the data area exactly; one byte more is refused, not cut.
  EXPECT_TRUE(downloadLine(':', Bytes(kMaxCommandData, 0)));
  EXPECT_FALSE(downloadLine(':', Bytes(kMaxCommandData + 1, 0)));
}

TEST(CommandLayout, ExternalMemoryPacketsFitOneFrame) {
  // Five bytes come before the payload of a packet: the operation, two for the offset, the second
  // argument and the count. The largest packet plus these five has to fill a command exactly, so
  // changing either constant alone fails here.
  EXPECT_EQ(kMaxExtMemoryPacket + 5, kMaxCommandData);
  // An empty transfer is refused for reading and for writing alike.
  EXPECT_FALSE(extMemoryReadPacket(0, 0, 0));
  EXPECT_TRUE(extMemoryReadPacket(0, 0, kMaxExtMemoryPacket));
  EXPECT_FALSE(extMemoryReadPacket(0, 0, kMaxExtMemoryPacket + 1));
  EXPECT_FALSE(extMemoryWritePacket(0, 0, Bytes{}));
  const auto largest = extMemoryWritePacket(0, 0, Bytes(kMaxExtMemoryPacket, 0x5A));
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->Data.size(), kMaxCommandData);
  // The count is a single byte at index 4, after the operation, the offset and the second
  // argument, so the largest packet must not exceed 255.
  EXPECT_EQ(largest->Data[4], kMaxExtMemoryPacket);
  EXPECT_FALSE(extMemoryWritePacket(0, 0, Bytes(kMaxExtMemoryPacket + 1, 0)));
}

}  // namespace
