// Rewriting one resource of a Windows library file (PE32 or PE32+) in place,
// keeping every other resource: what a resource editor does to a language
// library. Nothing of the file is run. The resource directory is rebuilt
// whole, so the resource section must be the file's last section, as the
// linkers that make resource libraries leave it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "peresources/resource_id.h"
#include "peresources/resource_library.h"

namespace peresources {

enum class UpdateError {
  None,
  CannotOpen,        // not a readable library (see ResourceLibrary::openAsData)
  DamagedResources,  // a table, name or resource of the directory lies outside the file
  ResourcesNotLast,  // the resource section is not the last part of the file
  TooLarge,          // the rewritten file would pass ResourceLibrary::kMaxFileSize
  Unsound,           // the rewritten file would not open, or not hold what it should
  CannotWrite,       // the new file could not be written or put in place
};

// A short English description of an update error, for messages and logs.
std::string_view describe(UpdateError error);

// The bytes of a library file with the resource of type, name and language
// replaced by data, or added when the file has no such resource.
std::variant<std::vector<std::uint8_t>, UpdateError> withResourceReplaced(
    std::vector<std::uint8_t> file, const ResourceId& type, const ResourceId& name,
    std::uint16_t language, std::span<const std::uint8_t> data);

// Whether a rewritten library holds what the caller meant it to.
using RewriteCheck = std::function<bool(const ResourceLibrary& rewritten)>;

// The same for the file at path. The rewritten bytes replace the file only
// when they open as a library and pass check, when one is given. The new file
// is written beside the old one and then renamed over it, so a failure leaves
// the old file as it was.
UpdateError replaceResource(const std::filesystem::path& path, const ResourceId& type,
                            const ResourceId& name, std::uint16_t language,
                            std::span<const std::uint8_t> data, const RewriteCheck& check = {});

// A string-table block in the resource format: each of the 16 texts as its
// length in UTF-16 code units (16 bits, little-endian) and those code units,
// without a terminator.
std::vector<std::uint8_t> encodeStringBlock(const std::array<std::u16string, 16>& texts);

}  // namespace peresources
