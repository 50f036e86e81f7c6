/*
 * Splits a deciphered language image into lines and collects the identifier, the character set and
 * the strings from the marked ones. Only what stands between a line's quotes is used, and a line
 * may carry more than one mark.
 */
#include "language_text.h"

#include <algorithm>

namespace reefdesk::updates {

namespace {

const QByteArray kIdentifierMark("//\xA7");
const QByteArray kCharSetMark("//CHARSET");
const QByteArray kStringMark("//#");

// Between the line's first and last double quote; empty with fewer than two.
QByteArray Quoted(const QByteArray& line) {
  const qsizetype first = line.indexOf('"');
  const qsizetype last = line.lastIndexOf('"');
  // With a single quote both searches find the same place, so last <= first covers that case too.
  if (first < 0 || last <= first) return {};
  return line.mid(first + 1, last - first - 1);
}

int QuotedNumber(const QByteArray& line) {
  bool ok = false;
  const int value = Quoted(line).toInt(&ok);
  return ok ? value : 0;
}

// Lines end with CR LF, LF or CR.
std::vector<QByteArray> Lines(const QByteArray& text) {
  std::vector<QByteArray> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.mid(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.mid(start));
  return lines;
}

}  // namespace

TLanguageText ParseLanguageText(std::span<const std::uint8_t> image) {
  TLanguageText result;
  if (image.size() < 4) return result;
  // The first 4 bytes hold the text's length, least significant first: 16, 1, 0, 0 mean 272. A
  // length beyond the bytes present is cut to what is there.
  std::uint32_t length = 0;
  for (int i = 0; i < 4; ++i) length |= std::uint32_t{image[i]} << (8 * i);
  const std::size_t available = std::min<std::size_t>(length, image.size() - 4);
  const QByteArray text(reinterpret_cast<const char*>(image.data() + 4),
                        static_cast<qsizetype>(available));
  for (const QByteArray& line : Lines(text)) {
    if (line.contains(kIdentifierMark)) result.Identifier = QuotedNumber(line);
    if (line.contains(kCharSetMark)) result.CharSet = QuotedNumber(line);
    // A marked line without quotes still adds an empty string, so later strings keep their
    // positions.
    if (line.contains(kStringMark)) result.Strings.push_back(Quoted(line));
  }
  return result;
}

}  // namespace reefdesk::updates
