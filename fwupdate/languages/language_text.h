// A controller language as an update library carries it: a deciphered image
// (a 32-bit little-endian length, then that many bytes of Windows-1252 text)
// whose lines give the language's identifier, its character set and its
// strings. The strings stay bytes: they go to the controller as read.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>
#include <vector>

namespace reefdesk::updates {

struct TLanguageText {
  int Identifier = 0;  // the last "//§" line's number, 0 without one
  int CharSet = 0;     // the last "//CHARSET" line's number, 0 without one
  // The "//#" lines in order, each reduced to what lies between its first
  // and its last double quote; the first is the language's name.
  std::vector<QByteArray> Strings;
};

// The text of an image; a length beyond the image reads what is there.
TLanguageText ParseLanguageText(std::span<const std::uint8_t> image);

}  // namespace reefdesk::updates
