// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/name_compare.h"

#include <algorithm>
#include <string>
#include <string_view>

unsigned char FoldNameChar(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  // Latin-1 capitals À..Þ fold to à..þ; 0xD7 is the multiplication sign, not a letter.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A:
      return 0x9A;  // Š -> š
    case 0x8C:
      return 0x9C;  // Œ -> œ
    case 0x8E:
      return 0x9E;  // Ž -> ž
    case 0x9F:
      return 0xFF;  // Ÿ -> ÿ
    default:
      return c;
  }
}

int CompareNames(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const int ca = FoldNameChar(static_cast<unsigned char>(a[i]));
    const int cb = FoldNameChar(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(FoldNameChar(static_cast<unsigned char>(c)));
  return folded;
}
