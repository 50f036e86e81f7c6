// The names of the languages the controller holds, in its byte vector with
// serial code 5: PuntatoriLingue gives, per language, the element where two
// 16-bit numbers say where the name starts and where it ends, in the
// controller's byte order.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace reefdesk::connect {

inline constexpr unsigned kLanguageNamesCode = 5;
// A PuntatoriLingue element with this value ends the list.
inline constexpr int kLanguageListEnd = 0xFFFF;
inline constexpr int kLanguageEntrySize = 4;
inline constexpr int kMaxLanguageNameBytes = 255;

using TLanguageEntry = std::array<std::uint8_t, kLanguageEntrySize>;

// Where a name lies in the vector.
struct TLanguageNameSpan {
  int First = 0;
  int Count = 0;  // at most kMaxLanguageNameBytes
  bool operator==(const TLanguageNameSpan&) const = default;
};

// None when the name would end before it starts: the entry is not a name.
std::optional<TLanguageNameSpan> LanguageNameSpan(const TLanguageEntry& entry, bool bigEndian);

// The name of its Windows-1252 bytes, up to the first zero byte.
QString LanguageNameText(std::span<const std::uint8_t> bytes);

}  // namespace reefdesk::connect
