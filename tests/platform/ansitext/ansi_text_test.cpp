/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions, including bytes
 * and characters that have no counterpart.
 */
#include "platform/ansitext/ansi_text.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiText, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  const QString text = AnsiToText(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(TextToAnsi(text), all);
}

TEST(AnsiText, HighBytesAreTheCodePagesOwnCharacters) {
  EXPECT_EQ(AnsiToText("\x80\x96\x9f"), QString::fromUtf8("€–Ÿ"));
  EXPECT_EQ(AnsiToText("Acquario \xe8 \xb0"
                       "C"),
            QString::fromUtf8("Acquario è °C"));
  EXPECT_EQ(AnsiToText("\x81").at(0).unicode(), 0x81);
}

TEST(AnsiText, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(TextToAnsi(QString::fromUtf8("€ 5")), "\x80 5");
  // In this code page byte 0x85 is the ellipsis, so the control character U+0085 must not pass
  // through as its own number.
  EXPECT_EQ(TextToAnsi(QString::fromUtf8("Ω\u0085")), "??");
  // The emoji is two UTF-16 units in the QString, yet it gives one question mark.
  EXPECT_EQ(TextToAnsi(QString::fromUtf8("a😀b")), "a?b");
}

}  // namespace
