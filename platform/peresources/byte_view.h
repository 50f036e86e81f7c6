// Bounds-checked little-endian reads over a span of bytes. Every read says
// whether it fitted; offsets and lengths are widened so that no sum of two
// 32-bit values from a file can wrap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace peresources::detail {

class ByteView {
 public:
  ByteView() = default;
  explicit ByteView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }

  bool contains(std::uint64_t offset, std::uint64_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }

  // The bytes [offset, offset + length), or nothing when they do not all fit.
  std::optional<ByteView> slice(std::uint64_t offset, std::uint64_t length) const {
    if (!contains(offset, length)) return std::nullopt;
    return ByteView(
        bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
  }

  std::optional<std::uint16_t> u16(std::uint64_t offset) const {
    if (!contains(offset, 2)) return std::nullopt;
    const auto* p = bytes_.data() + offset;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }

  std::optional<std::uint32_t> u32(std::uint64_t offset) const {
    if (!contains(offset, 4)) return std::nullopt;
    const auto* p = bytes_.data() + offset;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }

  // count UTF-16LE code units starting at offset.
  std::optional<std::u16string> utf16(std::uint64_t offset, std::uint64_t count) const {
    if (count > bytes_.size() / 2 || !contains(offset, count * 2)) return std::nullopt;
    std::u16string text(static_cast<std::size_t>(count), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(*u16(offset + 2 * i));
    return text;
  }

  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace peresources::detail
