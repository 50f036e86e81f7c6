/*
 * Deciphers update containers, given as bytes or as a device, into memory, and turns a plain
 * firmware image into text once CheckFirmwareImage finds no fault. Each step answers nullopt on
 * failure, so a caller must test one result before passing it to the next.
 */
#include "firmware_images.h"

#include <QBuffer>

#include "components/cipher/kry_crypt.h"
#include "firmware_image_check.h"

namespace reefdesk::updates {

std::optional<QByteArray> DecipherImage(QIODevice& container) {
  QBuffer plain;
  plain.open(QIODevice::ReadWrite);
  if (KryCrypt::DecryptStream(&container, &plain) != KryCrypt::Result::Ok) return std::nullopt;
  return plain.data();
}

std::optional<QByteArray> DecipherImage(std::span<const std::uint8_t> container) {
  // QBuffer works on a QByteArray, so the span is copied first; bytes outlives the call that reads
  // it.
  QByteArray bytes(reinterpret_cast<const char*>(container.data()),
                   static_cast<qsizetype>(container.size()));
  QBuffer source(&bytes);
  source.open(QIODevice::ReadOnly);
  return DecipherImage(source);
}

std::optional<std::string> FirmwareText(const QByteArray& plain) {
  const std::span<const std::uint8_t> image(reinterpret_cast<const std::uint8_t*>(plain.data()),
                                            static_cast<std::size_t>(plain.size()));
  if (CheckFirmwareImage(image) != TFirmwareImageFault::None) return std::nullopt;
  // The checked image holds no zero byte: the text the library reads is all of it.
  return std::string(plain.constData(), static_cast<std::size_t>(plain.size()));
}

}  // namespace reefdesk::updates
