// Any text as a firmware line file: either refused or parsed into lines that
// fit a frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/firmware_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto lines = krymsbus::ParseFirmwareLines(text);
  if (!lines) return 0;
  for (const auto& line : *lines) {
    if (line.characters > 254 ||
        line.bytes.size() * 2 + 1 != static_cast<std::size_t>(line.characters)) {
      std::abort();
    }
  }
  return 0;
}
