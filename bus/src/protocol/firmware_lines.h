// Firmware line files: a fixed header line, then lines of hexadecimal bytes
// whose first character says which download command carries them. The file
// is read line by line, at most 254 characters a line, from its source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "protocol/firmware_source.h"

namespace krymsbus {

// ">" followed by "ENCRYPTED_ECU_FILE V.02.00" in hexadecimal.
inline constexpr std::string_view kFirmwareHeader =
    ">454E435259505445445F4543555F46494C4520562E30322E3030";
// In-memory text is told from a file name by these first characters.
inline constexpr std::size_t kFirmwareTextMarkLength = 8;
inline constexpr std::size_t kMaxFirmwareLineCharacters = 254;

struct FirmwareLine {
  std::uint8_t command = 0;  // 34 for ':', 32 for '>', 33 for '@'
  std::array<std::uint8_t, kMaxFirmwareLineCharacters / 2> data{};
  std::size_t byteCount = 0;  // the decoded digit pairs in data
  int characters = 0;         // the line's length, kind character included

  std::span<const std::uint8_t> Bytes() const { return {data.data(), byteCount}; }
};

// True when text starts with the first characters of the header.
bool IsFirmwareText(const char* text);

// Reads the data lines of a firmware line file from its source. Lines end
// with LF, CR LF or CR. A first line that is not the header, or a data line
// that is unusable (an odd number of digits, a character that is no hex
// digit, more than 254 characters), makes the file no firmware line file.
// Empty lines and lines of other kinds are skipped, whatever their length.
class FirmwareReader {
 public:
  enum class Step { kLine, kEnd, kNotFirmware, kUnreadable };

  explicit FirmwareReader(FirmwareSource& source) : source_(source) {}

  // Reads the header line; kLine when it is the header, and the reader then
  // stands on the first data line.
  Step ReadHeader();
  // Back to the first data line.
  void Rewind();
  // The next data line into line; kEnd after the last one.
  Step Next(FirmwareLine& line);
  // Reads the whole file once: kEnd when every data line is usable. The
  // reader then stands at the end.
  Step CheckAll();

 private:
  // The next character, -1 at the end of the text, none when unreadable.
  std::optional<int> Get();
  std::optional<int> Peek();
  // Whether character ends a line; the LF after a CR is taken with it. None
  // when the source cannot be read.
  std::optional<bool> EndsLine(int character);
  // The next line's characters, at most 254, into line_; kNotFirmware when
  // the line goes on beyond them (the rest is left unread).
  Step ReadLine();
  // Drops the rest of a line that went on beyond 254 characters.
  Step SkipRestOfLine();

  FirmwareSource& source_;
  std::array<char, 512> buffer_{};
  std::uint64_t bufferStart_ = 0;
  std::size_t bufferLength_ = 0;
  std::size_t bufferIndex_ = 0;
  std::uint64_t firstDataLine_ = 0;
  std::array<char, kMaxFirmwareLineCharacters> line_{};
  std::size_t lineLength_ = 0;
};

}  // namespace krymsbus
