#include "components/cipher/update_image.h"

#include <algorithm>
#include <limits>

#include "components/cipher/kry_crypt.h"
#include "platform/rc4/rc4.h"

namespace KryCrypt {

std::optional<std::vector<std::uint8_t>> DecryptUpdateImage(std::span<const std::uint8_t> image) {
  // A shorter image has no room for its header; taking its length as it
  // stands would make the plain count negative.
  if (image.size() < static_cast<std::size_t>(kPayloadOffset)) return std::nullopt;
  const std::size_t plainSize = image.size() - kPayloadOffset;
  if (plainSize > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  Header header{};
  std::copy_n(image.begin() + kTagSize, kHeaderSize, header.begin());

  std::vector<std::uint8_t> buffer(4 + plainSize);
  const auto count = static_cast<std::uint32_t>(plainSize);
  for (int i = 0; i < 4; ++i) buffer[i] = static_cast<std::uint8_t>(count >> (8 * i));
  std::copy(image.begin() + kPayloadOffset, image.end(), buffer.begin() + 4);
  Rc4(DeriveKey(header)).apply(std::span(buffer).subspan(4));
  return buffer;
}

}  // namespace KryCrypt
