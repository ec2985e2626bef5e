// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/svg_text.h"

#include <cmath>
#include <cstdio>

namespace {

// Appends escaped text and rounded numbers to a growing SVG string and counts characters. Escaping
// walks its input one UTF-8 sequence at a time: the length measured at the front decides whether
// the sequence is copied, turned into a reference or replaced by U+FFFD, whose three bytes stand
// here. No state is kept between calls.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
size_t SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, so they keep length 0.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0 || text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  }
  const auto second = static_cast<unsigned char>(text[1]);
  // Overlong forms, surrogates and code points beyond U+10FFFF.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  return length;
}

}  // namespace

void AppendEscaped(std::string& svg, std::string_view utf8) {
  while (!utf8.empty()) {
    const size_t length = SequenceLength(utf8);
    if (length == 0) {
      svg += kReplacement;
      // Skipping one byte only keeps whatever valid text follows: E2 82 41 gives two U+FFFD and
      // then "A".
      utf8.remove_prefix(1);
      continue;
    }
    const char c = utf8[0];
    switch (c) {
      case '&':
        svg += "&amp;";
        break;
      case '<':
        svg += "&lt;";
        break;
      case '>':
        svg += "&gt;";
        break;
      case '"':
        svg += "&quot;";
        break;
      case '\'':
        svg += "&apos;";
        break;
      default:
        if (length == 1 && static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' &&
            c != '\r') {
          svg += kReplacement;
        } else {
          svg.append(utf8.data(), length);
        }
    }
    utf8.remove_prefix(length);
  }
}

void AppendNumber(std::string& svg, double value) {
  // Rounding comes before the choice of format: 12.04 becomes 120 tenths and prints "12", 12.26
  // becomes 123 and prints "12.3".
  const double tenths = std::round(value * 10);
  char text[32];
  if (std::fmod(tenths, 10) == 0) {
    // -0.04 rounds to minus zero, which would otherwise print as "-0".
    std::snprintf(text, sizeof text, "%.0f", tenths / 10 == 0 ? 0.0 : tenths / 10);
  } else {
    std::snprintf(text, sizeof text, "%.1f", tenths / 10);
  }
  svg += text;
}

size_t CharacterCount(std::string_view utf8) {
  size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}
