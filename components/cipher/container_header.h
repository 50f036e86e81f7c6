#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

namespace KryCrypt {

/// The header that follows the tag of a container: 16 mask bytes, then 128
/// candidate bytes. The key comes from these bytes alone, so anyone holding the
/// file can derive it: the container obfuscates its content, it protects nothing.
inline constexpr int kMaskSize = 16;
inline constexpr int kCandidateCount = 128;
inline constexpr int kHeaderSize = kMaskSize + kCandidateCount;
using Header = std::array<std::uint8_t, kHeaderSize>;

/// The 128-bit RC4 key of a container.
using Key = std::array<std::uint8_t, 16>;

/// A header filled from the system's random source.
Header RandomHeader();

/// The candidates the mask selects, in order: candidate 8 j + k is taken when
/// bit k (bit 0 the least significant) of mask byte j is set. 0 to 128 bytes.
QByteArray KeyMaterial(const Header& header);

/// The container's key: the MD5 digest of the key material, used as it stands.
Key DeriveKey(const Header& header);

}  // namespace KryCrypt
