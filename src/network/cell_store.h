// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A cell of a row that holds something other than the row's never-set value.
struct StoredCell {
  int16_t column;
  int16_t value;
};

// A square matrix of 16-bit cells, each of which holds one never-set value (-1 for link
// times, 0 for types) until it is written. Its size follows the cells that hold something
// else: a row keeps only those, in ascending column order, so a rail network of 3 links per
// node takes bytes per link instead of bytes per pair of nodes. A row in which most cells hold
// something (more than half) is kept as a plain array of its cells instead, which costs what a
// dense matrix costs; it may be shorter than the matrix, the cells beyond it never set.
//
// Reading a cell is O(log cells of its row); writing one O(cells of its row) at worst; adding
// a row and a column O(1).
class CellStore {
 public:
  explicit CellStore(int16_t unset) : unset_(unset) {}

  int size() const { return size_; }
  int16_t unset() const { return unset_; }

  int16_t Get(int row, int column) const {
    assert(row >= 0 && row < size_ && column >= 0 && column < size_ && "cell out of range");
    const Row& cells = rows_[static_cast<size_t>(row)];
    if (cells.dense) {
      return static_cast<size_t>(column) < cells.values.size()
                 ? cells.values[static_cast<size_t>(column)]
                 : unset_;
    }
    const auto at =
        std::lower_bound(cells.sparse.begin(), cells.sparse.end(), column,
                         [](const StoredCell& cell, int wanted) { return cell.column < wanted; });
    return at != cells.sparse.end() && at->column == column ? at->value : unset_;
  }

  void Set(int row, int column, int16_t value);

  // Room for `capacity` rows, so that adding up to them moves no row.
  void Reserve(int capacity) { rows_.reserve(static_cast<size_t>(capacity)); }
  // Adds one row and one column, every cell of both never set.
  void Append();
  // Drops the last rows and columns: what they held is forgotten.
  void Shrink(int n);
  // Makes the store n x n with every cell never set, for a reader that fills it row by row.
  void Resize(int n);

  // Replaces row `row` by `cells`: ascending columns below size(), none holding the never-set
  // value. Keeps the row dense when most cells are set.
  void SetRow(int row, std::span<const StoredCell> cells);
  // Writes the size() cells of row `row` into out[0..size()).
  void Expand(int row, int16_t* out) const;

  // Calls visit(column, value) for every cell of `row` that holds something other than the
  // never-set value, in ascending column order.
  template <class Visit>
  void ForEachSet(int row, Visit&& visit) const;

  // Heap bytes the store holds.
  size_t Bytes() const;
  // Heap bytes a row of `setCells` cells takes in a store of `size` rows, as SetRow keeps it.
  static size_t RowBytes(int setCells, int size);

 private:
  struct Row {
    std::vector<StoredCell> sparse;  // the set cells, by column, while the row is sparse
    std::vector<int16_t> values;     // every cell up to its length, while the row is dense
    int32_t setCount = 0;            // cells not never-set, counted while the row is dense
    bool dense = false;
  };

  static bool KeptDense(int setCells, int size) { return 2 * int64_t{setCells} > size; }
  // A dense row goes back to sparse only once its set cells would take half its bytes, so that
  // writes around the border do not convert it back and forth.
  static bool KeptSparseAgain(int setCells, int size) { return 4 * int64_t{setCells} < size; }

  void SetDense(Row& row, int column, int16_t value);
  void SetSparse(Row& row, int column, int16_t value);
  void MakeDense(Row& row) const;
  void MakeSparse(Row& row) const;

  std::vector<Row> rows_;
  int size_ = 0;
  int16_t unset_;
};

template <class Visit>
void CellStore::ForEachSet(int row, Visit&& visit) const {
  assert(row >= 0 && row < size_ && "row out of range");
  const Row& cells = rows_[static_cast<size_t>(row)];
  if (!cells.dense) {
    for (const StoredCell cell : cells.sparse) visit(int{cell.column}, cell.value);
    return;
  }
  const int length = static_cast<int>(std::min(cells.values.size(), static_cast<size_t>(size_)));
  for (int column = 0; column < length; ++column) {
    const int16_t value = cells.values[static_cast<size_t>(column)];
    if (value != unset_) visit(column, value);
  }
}
