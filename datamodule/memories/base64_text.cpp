#include "base64_text.h"

namespace reefdesk::memories {

QByteArray EncodeBase64(QByteArrayView bytes) {
  return bytes.toByteArray().toBase64(QByteArray::Base64Encoding);
}

std::optional<QByteArray> DecodeBase64(QByteArrayView text) {
  const QByteArray encoded = text.toByteArray();
  QByteArray::FromBase64Result result = QByteArray::fromBase64Encoding(
      encoded, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  // Encoding the result again gives the input back only when the input was
  // canonical: this refuses missing fill characters and stray bits as well.
  if (!result || EncodeBase64(result.decoded) != encoded) return std::nullopt;
  return std::move(result.decoded);
}

}  // namespace reefdesk::memories
