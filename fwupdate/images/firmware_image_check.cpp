/*
 * Returns the first fault found in a firmware image, or None. Zero bytes are looked for in the
 * whole image first; then one pass over the lines matches the first with the header and checks the
 * later ones for length and, on data lines, for hexadecimal digits.
 */
#include "firmware_image_check.h"

#include <algorithm>
#include <cctype>

namespace reefdesk::updates {

namespace {

// The characters the library compares to tell text in memory from a file name.
constexpr std::size_t kHeaderMark = 8;

bool IsDataLine(std::string_view line) {
  return !line.empty() && (line[0] == ':' || line[0] == '>' || line[0] == '@');
}

// An empty range passes, so a data line of its mark alone is accepted.
bool IsHexadecimal(std::string_view digits) {
  return std::ranges::all_of(
      digits, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The first eight characters must match in case too; after them, lower-case digits are accepted.
bool IsHeader(std::string_view line) {
  return line.size() == kFirmwareHeader.size() &&
         line.substr(0, kHeaderMark) == kFirmwareHeader.substr(0, kHeaderMark) &&
         std::ranges::equal(line, kFirmwareHeader, [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) ==
                  std::toupper(static_cast<unsigned char>(b));
         });
}

}  // namespace

TFirmwareImageFault CheckFirmwareImage(std::span<const std::uint8_t> image) {
  const std::string_view text(reinterpret_cast<const char*>(image.data()), image.size());
  if (text.find('\0') != std::string_view::npos) return TFirmwareImageFault::ZeroByte;
  bool first = true;
  std::size_t position = 0;
  // The first flag forces one pass over an empty image, which then fails as NoHeader.
  while (position < text.size() || first) {
    const std::size_t end = std::min(text.find_first_of("\r\n", position), text.size());
    const std::string_view line = text.substr(position, end - position);
    if (first) {
      if (!IsHeader(line)) return TFirmwareImageFault::NoHeader;
      first = false;
    } else if (line.size() > kMaxFirmwareLineLength) {
      return TFirmwareImageFault::LineTooLong;
    } else if (IsDataLine(line) && !IsHexadecimal(line.substr(1))) {
      return TFirmwareImageFault::NotHexadecimal;
    }
    // CR LF ends a line as one.
    position = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return TFirmwareImageFault::None;
}

}  // namespace reefdesk::updates
