/*
 * Splits a block by walking it front to back, because each text's position depends on the lengths
 * before it.
 */
#include "string_table.h"

namespace peresources::detail {

std::array<std::u16string, kTextsPerBlock> decodeStringBlock(ByteView block) {
  std::array<std::u16string, kTextsPerBlock> texts;
  std::uint64_t offset = 0;
  for (std::u16string& text : texts) {
    const auto length = block.u16(offset);
    if (!length) break;
    auto units = block.utf16(offset + 2, *length);
    if (!units) break;
    text = std::move(*units);
    // A length of 3 advances 2 + 6 = 8 bytes; an empty text still takes 2.
    offset += 2 + 2 * std::uint64_t{*length};
  }
  return texts;
}

}  // namespace peresources::detail
