// Whether a deciphered firmware image is a line file the bus library sends
// whole. The library takes an image from memory as text: it ends at the first
// zero byte, cuts lines at 255 characters and sends the hexadecimal digits of
// each data line as bytes. An image that breaks any of that would reach the
// unit in part or spoilt while the download reports success, so the update
// flows check every image before they switch a unit into its boot loader.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace reefdesk::updates {

// The first line of every firmware line file.
inline constexpr std::string_view kFirmwareHeader =
    ">454E435259505445445F4543555F46494C4520562E30322E3030";
// The longest line the library reads whole.
inline constexpr std::size_t kMaxFirmwareLineLength = 254;

enum class TFirmwareImageFault {
  None,
  NoHeader,        // the first line is not the header
  ZeroByte,        // the text would end early
  LineTooLong,     // a line the library would split
  NotHexadecimal,  // a data line (':', '>' or '@') with other characters
};

TFirmwareImageFault CheckFirmwareImage(std::span<const std::uint8_t> image);

}  // namespace reefdesk::updates
