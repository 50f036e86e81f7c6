/*
 * Translates between the two marker bytes and the image's state, and cuts the image into
 * zero-padded blocks.
 */
#include "sms_image.h"

#include <algorithm>

namespace reefdesk::memories {

namespace {

constexpr TSmsImageMarkerBytes kValid{0xAC, 0xCA};
constexpr TSmsImageMarkerBytes kNotValid{0xAB, 0xBA};

}  // namespace

TSmsImageMarker SmsImageMarker(const std::optional<TSmsImageMarkerBytes>& read) {
  if (!read) return TSmsImageMarker::NotRead;
  if (*read == kValid) return TSmsImageMarker::Valid;
  if (*read == kNotValid) return TSmsImageMarker::NotValid;
  return TSmsImageMarker::None;
}

TSmsImageMarkerBytes SmsImageMarkerBytes(bool valid) { return valid ? kValid : kNotValid; }

TSmsImageBlock SmsImageBlock(QByteArrayView bytes, int address) {
  TSmsImageBlock block{};
  // The limit keeps the copy inside the block; a final piece of 10 bytes leaves 54 zeros after it.
  const auto count = std::min<qsizetype>(bytes.size(), kSmsImageBlockSize);
  std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.data()), count, block.begin());
  // The marker overwrites the image's own first two bytes, so those never reach the module.
  if (address == 0) std::copy(kNotValid.begin(), kNotValid.end(), block.begin());
  return block;
}

}  // namespace reefdesk::memories
