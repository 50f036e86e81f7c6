// Base64 as the modules store it: the standard alphabet, "=" as the fill
// character, no line breaks. Decoding is strict, so that a text that only
// looks like Base64 is never turned into other bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace reefdesk::memories {

QByteArray EncodeBase64(QByteArrayView bytes);
// The bytes of a canonical Base64 text: its length a multiple of four, only
// the alphabet, the fill characters only at the end and no stray bits in the
// last character. Nothing for any other text.
std::optional<QByteArray> DecodeBase64(QByteArrayView text);

}  // namespace reefdesk::memories
