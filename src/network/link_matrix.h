#pragma once

#include <cstddef>
#include <cstdint>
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
  // every older cell keeps its value.
  void Append(int16_t fill);

  // Drops the last rows and columns; their storage is kept for later appends.
  void Shrink(int n) { size_ = n; }

  // Bytes of storage held, for memory accounting.
  size_t StorageBytes() const { return cells_.capacity() * sizeof(int16_t); }

 private:
  using Cells = std::vector<int16_t, CellAllocator<int16_t>>;

  Cells cells_;
  int size_ = 0;
  int stride_ = 0;
};
