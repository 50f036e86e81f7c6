// The program's own file version as two words, as a version block holds it:
// major and minor in the high and low half of the first, release and build
// in those of the second. Both 0 when the program has no version.
#pragma once

#include <cstdint>

namespace reefdesk {

struct TProgramFileVersion {
  std::uint32_t MostSignificant = 0;
  std::uint32_t LeastSignificant = 0;
};

// The version this build was made with.
TProgramFileVersion BuildFileVersion();

}  // namespace reefdesk
