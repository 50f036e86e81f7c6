#pragma once

// The raw commands of the bus units: a type-0 request carrying a command
// number and command data, answered with reply data. Builders give the bytes
// every sender passes to SendCommand; parsers read the replies. Multi-byte
// values go least significant byte first unless a command says otherwise.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reefdesk::commands {

enum class DeviceCommand : std::uint8_t {
  bcDeviceInfo = 1,
  bcEnterBootLoader = 2,
  bcProgramVersions = 3,
  bcDescribeData = 4,
  // Sent to the controller around the update of dimmable units; what it does
  // there is the controller's business.
  bcHoldForDimmableUpdate = 6,
  bcBufferLength = 9,
  bcBaudRate = 10,
  bcEchoMode = 11,
  bcReleaseBus = 12,
  bcReset = 13,
  bcDeviceList = 14,
  bcStoreChanges = 15,
  bcExtMemory = 16,
  bcBootLoaderInfo = 30,
  bcDownloadStart = 31,
  bcDownloadLine = 32,  // 32, 33 or 34 by the first character of the line
  bcDownloadEnd = 35,
  bcLeaveBootLoader = 37,
  bcClock = 128,
  // Sent to a sensor unit before its logged measurements are read.
  bcPrepareSensorLog = 129,
  bcCalibration = 131,
  bcSmsSetting = 136,
  bcSendMessage = 137,
  bcFlashCrc = 138,
  bcDimmerMode = 139,
};

// One command exchange as the sender passes it on: the command, its request
// data and the most reply bytes it accepts (0 = none).
struct CommandRequest {
  DeviceCommand Command;
  std::vector<std::uint8_t> Data;
  std::size_t ReplyCapacity;

  friend bool operator==(const CommandRequest&, const CommandRequest&) = default;
};

// The most request data one frame carries: its one-byte length counts itself,
// the frame type, the command number and the checksum besides the data.
inline constexpr std::size_t kMaxCommandData = 255 - 4;

}  // namespace reefdesk::commands
