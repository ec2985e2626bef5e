// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Pieces of the text, CSV and table outputs.

// `text` (UTF-8) as one CSV field: quoted, with quotation marks doubled, when it holds a comma,
// a quotation mark or a line end.
void AppendCsvField(std::string& out, std::string_view text);

void AppendNumber(std::string& out, long long number);
// A time in seconds as a CSV field: empty when it is negative (no route).
void AppendCsvTime(std::string& out, int32_t time);

// Characters (code points) in UTF-8 text, for aligning columns.
int DisplayWidth(std::string_view text);

// `text` padded with spaces to `width` characters, on the left (right-aligned) or the right.
enum class Align { Left, Right };
void AppendPadded(std::string& out, std::string_view text, int width, Align align);
