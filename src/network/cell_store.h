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
// Rows given whole (SetRow, as a reader fills a network) lie one after another in one pool, so
// filling n rows allocates about log n times instead of n times; a pooled row that is then
// written cell by cell moves into a vector of its own first, and its cells in the pool stay
// unused until the store is filled anew.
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
    if (cells.form == Form::Dense) {
      const std::vector<int16_t>& values = dense_[cells.at].values;
      return static_cast<size_t>(column) < values.size() ? values[static_cast<size_t>(column)]
                                                         : unset_;
    }
    const std::span<const StoredCell> sparse = SparseCells(cells);
    const auto at = LowerBound(sparse, column);
    return at != sparse.end() && at->column == column ? at->value : unset_;
  }

  void Set(int row, int column, int16_t value);

  // Room for `capacity` rows, so that adding up to them moves no row.
  void Reserve(int capacity) { rows_.reserve(static_cast<size_t>(capacity)); }
  // Adds one row and one column, every cell of both never set.
  void Append();
  // Drops the last rows and columns: what they held is forgotten.
  void Shrink(int n);
  // Makes the store n x n with every cell never set, for a reader that fills it row by row;
  // room for `cells` set cells in all in the pool of whole rows.
  void Resize(int n, size_t cells = 0);

  // Replaces row `row` by `cells`: ascending columns below size(), none holding the never-set
  // value. Keeps the row dense when most cells are set.
  void SetRow(int row, std::span<const StoredCell> cells);
  // Writes the size() cells of row `row` into out[0..size()).
  void Expand(int row, int16_t* out) const;
  // Gives back the pool's unused room, once a reader has filled every row.
  void ShrinkToFit() { pool_.shrink_to_fit(); }

  // Calls visit(column, value) for every cell of `row` that holds something other than the
  // never-set value, in ascending column order.
  template <class Visit>
  void ForEachSet(int row, Visit&& visit) const;

  // Heap bytes the store holds.
  size_t Bytes() const;
  // Heap bytes a row of `setCells` cells takes in a store of `size` rows, as SetRow keeps it.
  static size_t RowBytes(int setCells, int size);

 private:
  // Where a row's cells are: its own vector of set cells, a run of set cells in the pool, or a
  // dense array of every cell.
  enum class Form : uint8_t { Own, Pooled, Dense };
  struct Row {
    std::vector<StoredCell> own;  // the set cells, by column, while the form is Own
    uint32_t at = 0;              // Pooled: the first cell in pool_; Dense: the slot in dense_
    uint16_t count = 0;           // Pooled: the number of cells
    Form form = Form::Own;
  };
  struct DenseRow {
    std::vector<int16_t> values;  // every cell up to its length
    int32_t setCount = 0;         // cells not never-set
  };

  static bool KeptDense(int setCells, int size) { return 2 * int64_t{setCells} > size; }
  // A dense row goes back to sparse only once its set cells would take half its bytes, so that
  // writes around the border do not convert it back and forth.
  static bool KeptSparseAgain(int setCells, int size) { return 4 * int64_t{setCells} < size; }

  static std::span<const StoredCell>::iterator LowerBound(std::span<const StoredCell> cells,
                                                          int column) {
    return std::lower_bound(
        cells.begin(), cells.end(), column,
        [](const StoredCell& cell, int wanted) { return cell.column < wanted; });
  }
  std::span<const StoredCell> SparseCells(const Row& row) const {
    if (row.form == Form::Pooled) return {pool_.data() + row.at, row.count};
    return row.own;
  }

  void SetDense(Row& row, int column, int16_t value);
  void SetSparse(Row& row, int column, int16_t value);
  void MakeOwn(Row& row);
  void MakeDense(Row& row, std::span<const StoredCell> cells);
  void MakeSparse(Row& row);
  // Gives the row's dense slot back, if it has one, and leaves the row Own and empty.
  void Clear(Row& row);
  uint32_t NewDenseSlot();

  std::vector<Row> rows_;
  std::vector<StoredCell> pool_;  // the cells of the Pooled rows
  std::vector<DenseRow> dense_;   // the cells of the Dense rows, by slot
  std::vector<uint32_t> freeDense_;
  int size_ = 0;
  int16_t unset_;
};

template <class Visit>
void CellStore::ForEachSet(int row, Visit&& visit) const {
  assert(row >= 0 && row < size_ && "row out of range");
  const Row& cells = rows_[static_cast<size_t>(row)];
  if (cells.form != Form::Dense) {
    for (const StoredCell cell : SparseCells(cells)) visit(int{cell.column}, cell.value);
    return;
  }
  const std::vector<int16_t>& values = dense_[cells.at].values;
  const int length = static_cast<int>(std::min(values.size(), static_cast<size_t>(size_)));
  for (int column = 0; column < length; ++column) {
    const int16_t value = values[static_cast<size_t>(column)];
    if (value != unset_) visit(column, value);
  }
}
