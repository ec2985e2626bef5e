// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "network/cell_store.h"

// The link cells of a network file row: 8 bytes each, the time word, the type word and two
// reserved words, all little-endian. These convert a run of cells in one pass.

// Reads `count` cells into times[0..count) and types[0..count); the reserved words are ignored.
void UnpackCells(const unsigned char* cells, int count, int16_t* times, int16_t* types);

// Writes `count` cells from the two rows, with the reserved words 0.
void PackCells(const int16_t* times, const int16_t* types, int count, unsigned char* cells);

// The cells of one row that hold something other than the never-set values, as they are
// collected from the file: time cells whose time is not -1 and type cells whose type is not 0,
// each in ascending column order. Room for a whole row in both.
struct SetCells {
  explicit SetCells(int rowLength)
      : times(static_cast<size_t>(rowLength)), types(static_cast<size_t>(rowLength)) {}
  std::span<const StoredCell> Times() const { return {times.data(), timeCount}; }
  std::span<const StoredCell> Types() const { return {types.data(), typeCount}; }

  std::vector<StoredCell> times;
  std::vector<StoredCell> types;
  size_t timeCount = 0;
  size_t typeCount = 0;
};

// Adds the set cells among `count` cells, the first of which is in column `first`.
void CollectSetCells(const unsigned char* cells, int count, int first, SetCells& set);
