/*
 * Converts e-mail texts to stored entries and back. SplitMailEntries breaks only at CR LF, so a
 * text with bare LFs has to pass NormaliseLineEnds first; EncodeMailEntry then fits each entry to
 * its capacity. In the other direction DecodeMailEntry restores single entries, EndsMailText tells
 * where the text stops and JoinMailEntries puts the CR LFs back.
 */
#include "mail_text_codec.h"

#include <QStringDecoder>

#include "base64_text.h"

namespace reefdesk::memories {

namespace {

constexpr QLatin1StringView kLineEnd("\r\n");
constexpr QByteArrayView kEncodedWordStart("=?UTF-8?B?");
constexpr QByteArrayView kEncodedWordEnd("?=");

bool IsPlainAscii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0x7F) return false;
  return true;
}

QByteArray Encode(const QString& entry, TMailTextEncoding encoding) {
  const QByteArray utf8 = entry.toUtf8();
  switch (encoding) {
    case TMailTextEncoding::Utf8:
      return utf8;
    case TMailTextEncoding::EncodedWord:
      if (IsPlainAscii(entry)) return utf8;
      return kEncodedWordStart.toByteArray() + EncodeBase64(utf8) + kEncodedWordEnd.toByteArray();
    case TMailTextEncoding::Base64:
      return EncodeBase64(utf8);
  }
  return utf8;
}

// UTF-8 bytes of the character starting at text[i], and its length in
// UTF-16 units. A lone surrogate goes out as a replacement character.
std::pair<int, int> Utf8Character(const QString& text, qsizetype i) {
  const char16_t unit = text[i].unicode();
  if (unit < 0x80) return {1, 1};
  if (unit < 0x800) return {2, 1};
  // A surrogate pair is one character of 4 UTF-8 bytes but 2 UTF-16 units, so the caller must
  // advance by both counts separately.
  if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
    return {4, 2};
  return {3, 1};
}

// The longest run of whole characters from the start whose UTF-8 takes at
// most capacity bytes. No encoding is shorter than the UTF-8 bytes, so
// nothing beyond this run can fit.
QString Utf8Prefix(const QString& text, int capacity) {
  int bytes = 0;
  qsizetype end = 0;
  while (end < text.size()) {
    const auto [length, units] = Utf8Character(text, end);
    // With a capacity of 4, "aé€" adds up to 1, then 3, then 6 bytes, so the result is "aé".
    if (bytes + length > capacity) break;
    bytes += length;
    end += units;
  }
  return text.left(end);
}

void RemoveLastCharacter(QString& text) {
  const qsizetype n = text.size();
  const bool pair = n >= 2 && text[n - 1].isLowSurrogate() && text[n - 2].isHighSurrogate();
  text.chop(pair ? 2 : 1);
}

}  // namespace

QString NormaliseLineEnds(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) result += u'\r';
    result += text[i];
  }
  return result;
}

QStringList SplitMailEntries(const QString& text, int count) {
  QStringList entries;
  // A count below 1 is treated like 1. The text then keeps its line ends inside the single entry.
  if (count <= 1) {
    entries.append(text);
    return entries;
  }
  QString rest = text;
  for (int k = 0; k < count; ++k) {
    const qsizetype end = rest.indexOf(kLineEnd);
    if (end < 0) {
      entries.append(rest);
      // Later rounds find nothing and append empty entries: two lines with a count of 3 give the
      // two lines and one empty entry.
      rest.clear();
    } else {
      entries.append(rest.left(end));
      rest.remove(0, end + kLineEnd.size());
    }
  }
  return entries;
}

TStoredMailEntry EncodeMailEntry(const QString& entry, TMailTextEncoding encoding, int capacity) {
  TStoredMailEntry stored;
  stored.Text = entry;
  // A 0 byte would end the entry in the flash: the text ends there too.
  if (encoding != TMailTextEncoding::Base64) {
    // Base64 output contains no 0 byte, so only the other encodings need this cut.
    const qsizetype zero = stored.Text.indexOf(QChar(u'\0'));
    if (zero >= 0) stored.Text.truncate(zero);
  }
  // Cutting to the UTF-8 size first spares the loop below from encoding a long text again for
  // every surplus character. A negative capacity counts as 0 here.
  stored.Text = Utf8Prefix(stored.Text, std::max(capacity, 0));
  stored.Bytes = Encode(stored.Text, encoding);
  // Encoded size falls in steps, so several rounds may pass without gain. With Base64 and a
  // capacity of 7, "abcdef", "abcde" and "abcd" all take 8 bytes; "abc" takes 4 and fits. The test
  // for an empty text ends the loop when nothing can fit.
  while (stored.Bytes.size() > capacity && !stored.Text.isEmpty()) {
    RemoveLastCharacter(stored.Text);
    stored.Bytes = Encode(stored.Text, encoding);
  }
  return stored;
}

std::optional<QString> DecodeUtf8(QByteArrayView bytes) {
  // Stateless makes a sequence cut off at the end an error instead of leaving it pending.
  // ConvertInitialBom keeps a leading byte order mark as a character.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
  // Conversion to QString runs the decoding, so hasError may be asked only afterwards.
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

QString DecodeMailEntry(QByteArrayView raw, TMailTextEncoding encoding) {
  QByteArray bytes = raw.toByteArray();
  if (encoding == TMailTextEncoding::Base64) {
    if (std::optional<QByteArray> decoded = DecodeBase64(raw)) bytes = std::move(*decoded);
  } else if (encoding == TMailTextEncoding::EncodedWord &&
             raw.size() >= kEncodedWordStart.size() + kEncodedWordEnd.size() &&
             raw.startsWith(kEncodedWordStart) && raw.endsWith(kEncodedWordEnd)) {
    // The length test above matters because the two marks can share a "?": "=?UTF-8?B?=" has 11
    // bytes and matches both, which would make this length -1.
    const QByteArrayView inner = raw.sliced(
        kEncodedWordStart.size(), raw.size() - kEncodedWordStart.size() - kEncodedWordEnd.size());
    if (std::optional<QByteArray> decoded = DecodeBase64(inner)) bytes = std::move(*decoded);
  }
  return DecodeUtf8(bytes).value_or(QString());
}

bool EndsMailText(QByteArrayView raw) {
  // The cast is needed where char is signed: there the byte 0xFF would compare as -1.
  return raw.isEmpty() || static_cast<unsigned char>(raw.front()) == 0xFF;
}

QString JoinMailEntries(const QStringList& entries) { return entries.join(kLineEnd); }

}  // namespace reefdesk::memories
