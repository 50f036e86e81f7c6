/*
 * Packs the four version macros pairwise into 16-bit halves; 2 and 5 give 0x00020005.
 */
#include "program_file_version.h"

namespace reefdesk {

TProgramFileVersion BuildFileVersion() {
  return {(std::uint32_t{REEFDESK_VERSION_MAJOR} << 16) | std::uint32_t{REEFDESK_VERSION_MINOR},
          (std::uint32_t{REEFDESK_VERSION_PATCH} << 16) | std::uint32_t{REEFDESK_VERSION_TWEAK}};
}

}  // namespace reefdesk
