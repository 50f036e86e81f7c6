/*
 * Looks up charset and code page numbers in fixed lists, so that a caller can turn down a number
 * that is not among them.
 */
#include "windows_text_settings.h"

#include <algorithm>
#include <array>

bool isWindowsCharset(int charset) {
  static constexpr std::array kCharsets = {0,   1,   2,   77,  128, 129, 130, 134, 136, 161,
                                           162, 163, 177, 178, 186, 204, 222, 238, 255};
  return std::find(kCharsets.begin(), kCharsets.end(), charset) != kCharsets.end();
}

bool isWindowsCodePage(int codePage) {
  static constexpr std::array kCodePages = {
      437,  708,  720,  737,  775,  850,  852,  855,  857,  858,   860,   861,  862,
      863,  864,  865,  866,  869,  874,  932,  936,  949,  950,   1200,  1201, 1250,
      1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1361, 20127, 65000, 65001};
  // ISO 8859 part n is code page 28590 + n: parts 1 to 9, 13 and 15 pass, so 28603 is accepted as
  // part 13.
  const bool iso8859 = codePage >= 28591 && codePage <= 28605 && codePage != 28600 &&
                       codePage != 28601 && codePage != 28602 && codePage != 28604;
  return iso8859 || std::find(kCodePages.begin(), kCodePages.end(), codePage) != kCodePages.end();
}
