// Where the text of a firmware line file comes from: text in memory, a file,
// or the caller's stream. Each is read from any position on, so that every
// pass of a download can start again at the first data line and nothing
// needs to hold the whole file.
#pragma once

#include <krymsbus/krymsbus.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace krymsbus {

class FirmwareSource {
 public:
  virtual ~FirmwareSource() = default;
  // Copies up to buffer.size() bytes from position on and returns their
  // count: 0 at the end of the text, none when the source cannot be read.
  virtual std::optional<std::size_t> ReadAt(std::uint64_t position, std::span<char> buffer) = 0;
};

// Text in memory, up to its zero byte.
std::unique_ptr<FirmwareSource> TextSource(const char* text);
// A file by path; null when it cannot be opened. Every byte counts.
std::unique_ptr<FirmwareSource> FileSource(const char* path);
// The caller's stream; its text ends at its first zero byte.
std::unique_ptr<FirmwareSource> StreamSource(const TStream& stream);

}  // namespace krymsbus
