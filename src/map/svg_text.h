// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Building SVG 1.1 as text: escaped character data and attribute values, numbers to a tenth
// of a pixel.

// `utf8` with &, <, >, " and ' as character references; bytes that are not well-formed UTF-8,
// and control characters XML does not allow, become U+FFFD.
void AppendEscaped(std::string& svg, std::string_view utf8);

// `value` with one decimal, without a trailing ".0".
void AppendNumber(std::string& svg, double value);

// The number of characters of a UTF-8 text, as its width is estimated from it.
size_t CharacterCount(std::string_view utf8);
