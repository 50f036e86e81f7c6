#pragma once

// Commands of the units' own pages: the sensor log, calibration, SMS-module
// settings, sending a message now and the dimmable-light module's mode.

#include "device_command.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace reefdesk::commands {

// bcPrepareSensorLog (129): before the logged measurements are read.
CommandRequest prepareSensorLog();

// bcCalibration (131): [channel, pump or probe][step][value, 16 bits].
enum class CalibrationStep : std::uint8_t {
  Start = 0,
  Point = 1,
  End = 2,
  Abort = 3,  // dosing pump
  Reset = 4,  // sensor: clear the calibration
};
CommandRequest calibration(std::uint8_t channel, CalibrationStep step, std::uint16_t value = 0);
struct CalibrationReply {
  std::uint8_t Result;  // 0 accepted; the number of points after a sensor's start
  std::optional<std::uint16_t> Value;
  friend bool operator==(const CalibrationReply&, const CalibrationReply&) = default;
};
std::optional<CalibrationReply> parseCalibration(std::span<const std::uint8_t> reply);

// bcCalibration (131) to the SMS module: a new battery, which the module takes
// as full (point 1 of channel 0 at 100 %). The first reply byte is 0 when it
// took it.
CommandRequest smsNewBattery();

// bcSmsSetting (136): [parameter][value].
enum class SmsParameter : std::uint8_t {
  Enable = 4,          // the SMS page's state choice
  StatusPolling = 16,  // 1 before each status read of the poll, 0 at disconnect
};
CommandRequest smsSetting(SmsParameter parameter, std::uint8_t value);

// bcSendMessage (137) to the SMS module: the number and the text are bytes of
// the units' code page. Empty when either does not fit its place, or holds a
// character that would end its part of the message early (in the number a
// control character, '"' or ','; in the text Ctrl-Z or Escape).
std::optional<CommandRequest> sendSms(std::string_view number, std::string_view text);
// bcSendMessage (137) to the Ethernet module: send a test e-mail now.
CommandRequest sendTestMail();

// bcDimmerMode (139): the module mode; the other bytes leave settings as they are.
CommandRequest dimmerMode(std::uint8_t mode);

}  // namespace reefdesk::commands
