// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The one comparison of names in the program: case-insensitive over Windows-1252, the code page
// of every node and type name. ASCII letters and the accented letters of the code page fold to
// their lower-case forms; every other byte compares as itself (unsigned).

unsigned char FoldNameChar(unsigned char c);

// Negative, zero or positive as `a` sorts before, equal to, or after `b`.
int CompareNames(std::string_view a, std::string_view b);

// Folding keeps every name's length, so names of different lengths differ.
inline bool NamesEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNames(a, b) == 0;
}

// A name folded with FoldNameChar: two names are equal by NamesEqual exactly when their folded
// forms are equal byte for byte, so folded names can key hash tables.
std::string FoldName(std::string_view name);
