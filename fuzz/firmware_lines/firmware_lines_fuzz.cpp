// Any text as a firmware line file: either refused or read into lines that
// fit a frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/firmware_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto source = krymsbus::TextSource(text.c_str());
  krymsbus::FirmwareReader reader(*source);
  if (reader.ReadHeader() != krymsbus::FirmwareReader::Step::kLine) return 0;
  krymsbus::FirmwareLine line;
  while (reader.Next(line) == krymsbus::FirmwareReader::Step::kLine) {
    if (line.characters > 254 ||
        line.byteCount * 2 + 1 != static_cast<std::size_t>(line.characters)) {
      std::abort();
    }
  }
  return 0;
}
