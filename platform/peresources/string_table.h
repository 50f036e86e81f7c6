// String-table resources: each block holds 16 texts, each stored as its length
// in UTF-16 code units (16 bits, little-endian) followed by that many code
// units, without a terminator. Text id lives in block id / 16 + 1, entry id % 16.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "byte_view.h"

namespace peresources::detail {

inline constexpr std::uint32_t kTextsPerBlock = 16;

// The 16 texts of a block. A block that ends early leaves its remaining texts
// empty; a length that runs past the block ends it there.
std::array<std::u16string, kTextsPerBlock> decodeStringBlock(ByteView block);

}  // namespace peresources::detail
