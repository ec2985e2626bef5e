// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The link cells of a network file row: 8 bytes each, the time word, the type word and two
// reserved words, all little-endian. These convert a run of cells in one pass.

// Reads `count` cells into times[0..count) and types[0..count); the reserved words are ignored.
void UnpackCells(const unsigned char* cells, int count, int16_t* times, int16_t* types);

// Writes `count` cells from the two rows, with the reserved words 0.
void PackCells(const int16_t* times, const int16_t* types, int count, unsigned char* cells);
