// Texts in the code page a language of the language library names (its text
// 2): Windows code pages, ISO 8859 and the Unicode forms.
#pragma once

#include <QString>

#include <cstddef>
#include <string>

// The bytes of text in codePage, character by character, as long as the next
// character still fits in maxBytes; a character the code page cannot hold
// becomes '?'. Windows-1252 is the units' own codec (ansi_text.h); a code page
// this system has no converter for is taken as Windows-1252 as well.
std::string TextToCodePage(const QString& text, int codePage, std::size_t maxBytes);
