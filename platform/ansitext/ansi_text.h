// Texts the units keep in their memory are one byte per character in the
// Windows-1252 code page, whatever the locale of this PC.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// The text of Windows-1252 bytes. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same number, as Windows converts them.
QString AnsiToText(std::string_view bytes);

// The Windows-1252 bytes of a text; a character the code page cannot hold
// becomes '?'.
std::string TextToAnsi(const QString& text);
