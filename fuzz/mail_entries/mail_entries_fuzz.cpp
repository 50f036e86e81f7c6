// Any bytes as a mail entry read from the flash, under each encoding, and as
// a resolver configuration. A decoded text goes back into the flash within
// its room and reads back as stored; a name server found is an IPv4 address.
#include <QByteArray>
#include <QHostAddress>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "mail_text_codec.h"
#include "network_probe.h"

namespace {

using reefdesk::memories::TMailTextEncoding;

// A plain ASCII subject that itself looks like an encoded word is stored as
// it is and reads back decoded: the module's format cannot tell them apart.
bool LooksLikeEncodedWord(const QString& text) {
  return text.startsWith(QLatin1String("=?UTF-8?B?")) && text.endsWith(QLatin1String("?="));
}

void CheckRoundTrip(const QString& text, TMailTextEncoding encoding, int capacity) {
  const auto stored = reefdesk::memories::EncodeMailEntry(text, encoding, capacity);
  if (stored.Bytes.size() > capacity || !text.startsWith(stored.Text)) std::abort();
  if (stored.Bytes.contains('\0') && encoding != TMailTextEncoding::Base64) std::abort();
  if (encoding == TMailTextEncoding::EncodedWord && LooksLikeEncodedWord(stored.Text)) return;
  if (reefdesk::memories::DecodeMailEntry(stored.Bytes, encoding) != stored.Text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const int capacity = size > 0 ? data[0] * 4 : 0;
  for (TMailTextEncoding encoding :
       {TMailTextEncoding::Utf8, TMailTextEncoding::EncodedWord, TMailTextEncoding::Base64}) {
    const QString text = reefdesk::memories::DecodeMailEntry(bytes, encoding);
    if (text.contains(QChar::ReplacementCharacter) && !bytes.contains("\xEF\xBF\xBD") &&
        encoding == TMailTextEncoding::Utf8)
      std::abort();
    CheckRoundTrip(text, encoding, capacity);
  }
  if (const auto server = reefdesk::memories::FirstIPv4NameServer(bytes)) {
    if (QHostAddress(*server).protocol() != QAbstractSocket::IPv4Protocol) std::abort();
  }
  return 0;
}
