// Firmware line files: a fixed header line, then lines of hexadecimal bytes
// whose first character says which download command carries them. The whole
// file is read and checked before anything is sent to a unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krymsbus {

// ">" followed by "ENCRYPTED_ECU_FILE V.02.00" in hexadecimal.
inline constexpr std::string_view kFirmwareHeader =
    ">454E435259505445445F4543555F46494C4520562E30322E3030";
// In-memory text is told from a file name by these first characters.
inline constexpr std::size_t kFirmwareTextMarkLength = 8;

struct FirmwareLine {
  std::uint8_t command;             // 34 for ':', 32 for '>', 33 for '@'
  std::vector<std::uint8_t> bytes;  // the decoded digit pairs
  int characters;                   // the line's length, kind character included
};

// True when text starts with the first characters of the header.
bool IsFirmwareText(const char* text);

// The data lines of a firmware line file, in order; lines of other kinds and
// empty lines are left out. None when the first line is not the header or a
// data line is unusable: an odd number of digits, a character that is no hex
// digit, or more than 254 characters. Lines end with LF, CR LF or CR.
std::optional<std::vector<FirmwareLine>> ParseFirmwareLines(std::string_view text);

// The whole content of a file; none when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const char* path);

}  // namespace krymsbus
