#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// The images inside update libraries are whole containers of the format
/// "ENCRYPTED_FILE_V_01.01" (kry_crypt.h), held in memory.
namespace KryCrypt {

/// Deciphers a whole container in memory into a buffer of its own: a 32-bit
/// little-endian count n of plain bytes, then the n plain bytes, through one
/// keystream. The tag is not compared: the reader of the plain bytes rejects
/// a wrong image. None when the data is shorter than the tag and header.
std::optional<std::vector<std::uint8_t>> DecryptUpdateImage(std::span<const std::uint8_t> image);

}  // namespace KryCrypt
