// The Windows font character sets and code pages a language may name in its
// texts 1 and 2.
#pragma once

bool isWindowsCharset(int charset);
// The code pages a Windows system provides for ANSI, OEM, ISO 8859 and
// Unicode texts.
bool isWindowsCodePage(int codePage);
