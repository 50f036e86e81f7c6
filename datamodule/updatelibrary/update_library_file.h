// What the update flows read of an update library, a resource-only Windows
// library opened as data: numbers (RCDATA), language names (string tables)
// and enciphered images ("FILE"). Nothing of the file is ever run.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "peresources/resource_library.h"

namespace reefdesk::updates {

// Resources of the controller libraries.
inline constexpr std::uint16_t kLanguageCountId = 10000;  // RCDATA
// RCDATA 10000 of a module library: the version of its memory image.
inline constexpr std::uint16_t kModuleImageVersionId = 10000;
inline constexpr std::uint16_t kLanguageNameBaseId = 10000;  // string 10001 + i: name of language i
inline constexpr std::uint16_t kLanguageImageBaseId =
    11000;  // "FILE" 11000 + i: text of language i
inline constexpr std::uint16_t kModuleMemoryImageId = 12000;   // "FILE": web file system or image
inline constexpr std::uint16_t kModuleFirmwareId = 13000;      // "FILE": module firmware
inline constexpr std::uint16_t kFirmwareCountId = 20000;       // RCDATA
inline constexpr std::uint16_t kCompatibilityId = 23000;       // RCDATA
inline constexpr std::uint16_t kControllerFirmwareId = 21000;  // "FILE"
inline constexpr std::uint16_t kBootUpdaterId = 22000;         // "FILE"
// The longest language name read from a library.
inline constexpr int kMaxLanguageNameLength = 63;
// The most languages whose name and image ids stay within 16 bits.
inline constexpr int kMaxLanguageCount = 0xFFFF - kLanguageImageBaseId + 1;

// A library's language count is outside input: below 1 it carries no
// language, and a count whose ids would pass 65535 marks a damaged library.
constexpr bool IsUsableLanguageCount(int count) { return count >= 1 && count <= kMaxLanguageCount; }

// Opens the file as data; none when it is missing or not a library.
std::optional<peresources::ResourceLibrary> OpenUpdateLibrary(const QString& path);

// RCDATA id as a 32-bit little-endian integer; none when the resource is
// missing or shorter than 4 bytes.
std::optional<std::int32_t> ReadLibraryNumber(const peresources::ResourceLibrary& library,
                                              std::uint16_t id);

// String id, cut to kMaxLanguageNameLength characters; empty when absent.
QString ReadLanguageName(const peresources::ResourceLibrary& library, std::uint32_t id);

// The bytes of "FILE" resource id, a view into the library that ends with it;
// none when absent.
std::optional<std::span<const std::uint8_t>> FindLibraryImage(
    const peresources::ResourceLibrary& library, std::uint16_t id);

}  // namespace reefdesk::updates
