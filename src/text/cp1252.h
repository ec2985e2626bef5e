// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Names are Windows-1252 bytes; the command line and the widgets speak Unicode. The five bytes
// that Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D) map to the code points of the same
// value, as in Latin-1, so every byte string survives a round trip.

std::string Cp1252ToUtf8(std::string_view bytes);

// Characters that the code page cannot hold, and malformed UTF-8, become "?".
std::string Utf8ToCp1252(std::string_view utf8);

// One code point of a Windows-1252 byte, and the byte of a code point (or '?').
char32_t Cp1252ToCodePoint(unsigned char c);
char CodePointToCp1252(char32_t codePoint);
