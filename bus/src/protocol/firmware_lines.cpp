#include "protocol/firmware_lines.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace krymsbus {
namespace {

constexpr std::size_t kMaxLineCharacters = 254;

std::optional<std::uint8_t> CommandOfKind(char kind) {
  switch (kind) {
    case ':':
      return 34;
    case '>':
      return 32;
    case '@':
      return 33;
    default:
      return std::nullopt;
  }
}

std::optional<std::uint8_t> HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return static_cast<std::uint8_t>(digit - '0');
  if (digit >= 'a' && digit <= 'f') return static_cast<std::uint8_t>(digit - 'a' + 10);
  if (digit >= 'A' && digit <= 'F') return static_cast<std::uint8_t>(digit - 'A' + 10);
  return std::nullopt;
}

bool EqualIgnoringCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t index = 0; index < left.size(); ++index) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(left[index]) != lower(right[index])) return false;
  }
  return true;
}

// Splits off the next line at LF, CR LF or CR.
std::string_view NextLine(std::string_view& rest) {
  const std::size_t end = rest.find_first_of("\r\n");
  const std::string_view line = rest.substr(0, end);
  if (end == std::string_view::npos) {
    rest = {};
  } else {
    const bool crLf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
    rest.remove_prefix(end + (crLf ? 2 : 1));
  }
  return line;
}

std::optional<FirmwareLine> DecodeDataLine(std::uint8_t command, std::string_view line) {
  const std::string_view digits = line.substr(1);
  if (line.size() > kMaxLineCharacters || digits.size() % 2 != 0) return std::nullopt;
  FirmwareLine decoded{command, {}, static_cast<int>(line.size())};
  decoded.bytes.reserve(digits.size() / 2);
  for (std::size_t index = 0; index < digits.size(); index += 2) {
    const auto high = HexDigit(digits[index]);
    const auto low = HexDigit(digits[index + 1]);
    if (!high || !low) return std::nullopt;
    decoded.bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
  }
  return decoded;
}

}  // namespace

bool IsFirmwareText(const char* text) {
  return std::strncmp(text, kFirmwareHeader.data(), kFirmwareTextMarkLength) == 0;
}

std::optional<std::vector<FirmwareLine>> ParseFirmwareLines(std::string_view text) {
  std::string_view rest = text;
  if (!EqualIgnoringCase(NextLine(rest), kFirmwareHeader)) return std::nullopt;
  std::vector<FirmwareLine> lines;
  while (!rest.empty()) {
    const std::string_view line = NextLine(rest);
    if (line.empty()) continue;
    const auto command = CommandOfKind(line.front());
    if (!command) continue;
    auto decoded = DecodeDataLine(*command, line);
    if (!decoded) return std::nullopt;
    lines.push_back(std::move(*decoded));
  }
  return lines;
}

std::optional<std::string> ReadWholeFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return std::nullopt;
  return content;
}

}  // namespace krymsbus
