/*
 * Builds the byte payloads for the units' own commands and decodes the calibration reply; sending
 * is left to the caller. Each builder returns a request holding the command code, the data bytes
 * and the number of reply bytes to allow for. The functions share no state, so they can be called
 * in any order.
 */
#include "module_commands.h"

#include "byte_order.h"

#include <algorithm>
#include <cstddef>

namespace reefdesk::commands {
namespace {

// The SMS request: byte 0 zero, the number from byte 1, the text from byte 26,
// 186 bytes in all, zero where nothing is written.
constexpr std::size_t kSmsRequestLength = 186;
constexpr std::size_t kSmsNumberStart = 1;
constexpr std::size_t kSmsTextStart = 26;
constexpr std::string_view kSmsNumberSuffix = ",145\r";
constexpr char kCtrlZ = 26;
constexpr char kEscape = 27;
constexpr std::uint16_t kFullBatteryPercent = 100;

bool isSafeNumber(std::string_view number) {
  return std::none_of(number.begin(), number.end(), [](char c) {
    // The cast matters where char is signed: a code page byte such as 0xE9 would otherwise be
    // negative and be refused as a control character.
    return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == ',';
  });
}

bool isSafeText(std::string_view text) {
  return text.find(kCtrlZ) == std::string_view::npos &&
         text.find(kEscape) == std::string_view::npos;
}

}  // namespace

CommandRequest prepareSensorLog() { return {DeviceCommand::bcPrepareSensorLog, {5}, 1}; }

CommandRequest calibration(std::uint8_t channel, CalibrationStep step, std::uint16_t value) {
  CommandRequest request{
      DeviceCommand::bcCalibration, {channel, static_cast<std::uint8_t>(step)}, 4};
  // The value follows channel and step with its low byte first, so the data is four bytes long.
  appendLittleEndian(request.Data, value, 2);
  return request;
}

std::optional<CalibrationReply> parseCalibration(std::span<const std::uint8_t> reply) {
  if (reply.empty()) return std::nullopt;
  CalibrationReply parsed{reply[0], std::nullopt};
  // A reply of one or two bytes still counts, but without a value. The reply 0, 0x34, 0x12 gives
  // result 0 and value 0x1234.
  if (reply.size() >= 3) parsed.Value = static_cast<std::uint16_t>(readLittleEndian(reply, 1, 2));
  return parsed;
}

CommandRequest smsNewBattery() {
  // Sends the bytes 0, 1, 100, 0.
  return calibration(0, CalibrationStep::Point, kFullBatteryPercent);
}

CommandRequest smsSetting(SmsParameter parameter, std::uint8_t value) {
  return {DeviceCommand::bcSmsSetting, {static_cast<std::uint8_t>(parameter), value}, 2};
}

std::optional<CommandRequest> sendSms(std::string_view number, std::string_view text) {
  // Each part is followed by its terminator and a zero byte within its place.
  const std::size_t numberPlace = kSmsTextStart - kSmsNumberStart;
  const std::size_t textPlace = kSmsRequestLength - kSmsTextStart;
  // The number's place is 25 bytes; the five suffix characters and a zero byte leave at most 19
  // for the number.
  if (number.size() + kSmsNumberSuffix.size() + 1 > numberPlace) return std::nullopt;
  // The text's place is 160 bytes; Ctrl-Z and a zero byte leave at most 158 for the text.
  if (text.size() + 2 > textPlace) return std::nullopt;
  if (!isSafeNumber(number) || !isSafeText(text)) return std::nullopt;

  CommandRequest request{DeviceCommand::bcSendMessage,
                         std::vector<std::uint8_t>(kSmsRequestLength, 0), 0};
  // The buffer is already zeroed, so the zero byte after each part needs no write of its own.
  auto numberAt = request.Data.begin() + kSmsNumberStart;
  numberAt = std::copy(number.begin(), number.end(), numberAt);
  std::copy(kSmsNumberSuffix.begin(), kSmsNumberSuffix.end(), numberAt);
  auto textAt = std::copy(text.begin(), text.end(), request.Data.begin() + kSmsTextStart);
  *textAt = static_cast<std::uint8_t>(kCtrlZ);
  return request;
}

CommandRequest sendTestMail() { return {DeviceCommand::bcSendMessage, {}, 0}; }

CommandRequest dimmerMode(std::uint8_t mode) {
  return {DeviceCommand::bcDimmerMode, {255, 255, mode, 255, 255}, 1};
}

}  // namespace reefdesk::commands
