// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/table_text.h"

#include <charconv>

void AppendCsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    // The extra mark goes in front of the one in the text, so a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendNumber(std::string& out, long long number) {
  // Room enough for the longest long long, 19 digits and a sign. to_chars adds no terminating
  // zero, hence the append by length.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, result.ptr);
}

void AppendCsvTime(std::string& out, int32_t time) {
  if (time >= 0) AppendNumber(out, time);
}

int DisplayWidth(std::string_view text) {
  int width = 0;
  for (const char c : text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: a two-byte "é" has
    // width 1.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

void AppendPadded(std::string& out, std::string_view text, int width, Align align) {
  // Zero or negative when the text already fills the column. It is then appended whole, never cut.
  const int padding = width - DisplayWidth(text);
  if (align == Align::Right && padding > 0) out.append(static_cast<size_t>(padding), ' ');
  out += text;
  if (align == Align::Left && padding > 0) out.append(static_cast<size_t>(padding), ' ');
}
