/*
 * Converts between Windows-1252 bytes and UTF-16 text. One table covers bytes 0x80 to 0x9F,
 * indexed when decoding and searched when encoding, while other bytes keep their number as
 * character. Each byte therefore survives a trip to text and back, but text outside the code page
 * does not.
 */
#include "platform/ansitext/ansi_text.h"

#include <algorithm>
#include <array>

namespace {

// The characters of bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr unsigned char kFirstHigh = 0x80;
constexpr unsigned char kLastHigh = 0x9F;

char16_t CharacterOf(unsigned char byte) {
  if (byte < kFirstHigh || byte > kLastHigh) return byte;
  return kHighControls[byte - kFirstHigh];
}

char ByteOf(char16_t character) {
  // The table is searched first because it also holds the undefined bytes, such as 0x81, which the
  // Latin-1 test below would turn away. U+20AC is at index 0 and gives 0x80; U+0080 is in neither
  // set and gives '?'.
  const auto high = std::find(kHighControls.begin(), kHighControls.end(), character);
  if (high != kHighControls.end()) {
    return static_cast<char>(kFirstHigh + (high - kHighControls.begin()));
  }
  const bool latin1 = character <= 0xFF && (character < kFirstHigh || character > kLastHigh);
  return latin1 ? static_cast<char>(character) : '?';
}

}  // namespace

QString AnsiToText(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char byte : bytes) text += QChar(CharacterOf(static_cast<unsigned char>(byte)));
  return text;
}

std::string TextToAnsi(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar character = text.at(i);
    // A character outside the basic plane is one '?', not two.
    if (character.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;
      bytes += '?';
      continue;
    }
    // A surrogate without its partner also comes here and becomes one '?'.
    bytes += ByteOf(character.unicode());
  }
  return bytes;
}
