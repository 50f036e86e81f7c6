// Texts in the code page of a language, checked against bytes made apart
// from this code (the code pages' published tables).
#include "platform/ansitext/code_page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodePageText, EachCharacterTakesItsBytesOrAQuestionMark) {
  const struct {
    const char* text;  // UTF-8
    int codePage;
    std::size_t maxBytes;
    std::string bytes;
  } cases[] = {
      {"Подключено", 1251, 254, "\xCF\xEE\xE4\xEA\xEB\xFE\xF7\xE5\xED\xEE"},
      {"Подключено", 1252, 254, "??????????"},  // the units' own codec
      {"Ä€ Я", 1251, 254, "?\x88 \xDF"},
      {"日本", 932, 254, "\x93\xFA\x96\x7B"},  // two bytes a character
      {"日本", 1251, 254, "??"},
      {"Ω", 28597, 254, "\xD9"},             // ISO 8859-7
      {"\xF0\x9F\x98\x80", 1251, 254, "?"},  // one character outside the basic plane
      {"\xF0\x9F\x98\x80", 65001, 254, "\xF0\x9F\x98\x80"},
      {"ab", 1200, 254, std::string("a\0b\0", 4)},
      {"Привет", 65001, 5, "\xD0\x9F\xD1\x80"},  // never half a character
      {"日本", 932, 3, "\x93\xFA"},
      {"Grüße", 1252, 3, "Gr\xFC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.codePage));
    EXPECT_EQ(TextToCodePage(QString::fromUtf8(c.text), c.codePage, c.maxBytes), c.bytes);
  }
}

}  // namespace
