// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "network/cell_allocator.h"

// A square matrix of 16-bit link cells stored row after row with a capacity stride, so that
// appending a node costs amortised O(n) instead of a copy of the whole matrix, and a row is one
// contiguous run of cells for the route search to scan.
class LinkMatrix {
 public:
  int16_t* operator[](int row) { return cells_.data() + static_cast<size_t>(row) * stride_; }
  const int16_t* operator[](int row) const {
    return cells_.data() + static_cast<size_t>(row) * stride_;
  }

  int size() const { return size_; }
  int stride() const { return stride_; }

  // Makes room for `capacity` rows and columns without changing the size.
  void Reserve(int capacity);

  // Sets the size to n x n with room for `capacity` (at least n); cells are left unset.
  // Used when a whole matrix is about to be filled, as by the file reader.
  void Resize(int n, int capacity);

  // Like Resize, but with storage for no row yet: ProvideRows then adds storage for the rows
  // as they are filled, so that a reader whose input may end early allocates only in
  // proportion to what it has read. Call ProvideRows(capacity) when the matrix is complete.
  void ResizeLazily(int n, int capacity);
  // Storage for rows 0 to rows - 1 (amortised growth); never shrinks.
  void ProvideRows(int rows);

  // Adds one row and one column, both filled with `fill` (the new diagonal cell included);
  // every older cell keeps its value. Requires storage for every row (see ProvideRows).
  void Append(int16_t fill);

  // Drops the last rows and columns; their storage is kept for later appends.
  void Shrink(int n) {
    assert(n >= 0 && n <= size_ && "shrinking to more than the size");
    size_ = n;
  }

 private:
  using Cells = std::vector<int16_t, CellAllocator<int16_t>>;

  // Sets every cell outside the square of rows and columns below writtenSize_ to `fill`.
  void FillUnwritten(int16_t fill);

  Cells cells_;
  int size_ = 0;
  int stride_ = 0;
  // Cells may have been written (through operator[]) only inside the square of rows and columns
  // below writtenSize_, which is never below size_. Every cell outside that square holds
  // unwrittenFill_, or is still unset when it is empty. So appending a node beyond the square
  // with that value needs no writes: the new row and column hold it already.
  int writtenSize_ = 0;
  std::optional<int16_t> unwrittenFill_;
};
