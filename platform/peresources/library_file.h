// The bytes of a library file, read whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <variant>
#include <vector>

#include "peresources/resource_library.h"

namespace peresources::detail {

// The file's bytes; FileUnreadable, or FileTooLarge above
// ResourceLibrary::kMaxFileSize, which is refused before anything is read.
std::variant<std::vector<std::uint8_t>, OpenError> readLibraryFile(
    const std::filesystem::path& path);

}  // namespace peresources::detail
