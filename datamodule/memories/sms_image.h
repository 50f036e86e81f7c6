// The SMS module's memory image in its memory area 192: a two-byte marker at
// address 0 that says whether the image is valid, and the image written from
// address 0 in blocks of 64 bytes.
#pragma once

#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <optional>

namespace reefdesk::memories {

constexpr int kSmsImageMemoryType = 192;
constexpr int kSmsImageBlockSize = 64;
using TSmsImageMarkerBytes = std::array<std::uint8_t, 2>;
using TSmsImageBlock = std::array<std::uint8_t, kSmsImageBlockSize>;

// What the marker says.
enum class TSmsImageMarker {
  Valid,     // 0xAC 0xCA
  NotValid,  // 0xAB 0xBA: an update began and did not end
  None,      // neither: the module never had an image marked
  NotRead,   // the marker could not be read
};

// WriteSmsLanguageImage's results.
enum TSmsImageWriteResult : int {
  siwDone = 0,
  siwNoStream = 4,
  siwBlockNotWritten = 6,
};

// The state of the marker read, or NotRead when nothing could be read.
TSmsImageMarker SmsImageMarker(const std::optional<TSmsImageMarkerBytes>& read);
TSmsImageMarkerBytes SmsImageMarkerBytes(bool valid);

// The block written at address: up to 64 bytes of the image, the rest zeros;
// the block at address 0 starts with the not-valid marker, so that the image
// stays marked not valid until the whole of it is written and marked.
TSmsImageBlock SmsImageBlock(QByteArrayView bytes, int address);

}  // namespace reefdesk::memories
