// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/cell_store.h"

#include <algorithm>
#include <limits>

// Keeps a square matrix by rows, moving each row between three forms. Single writes go through
// Set, which updates a dense array or edits a sorted list of set cells, taking a pooled row out of
// the pool first; whole rows go through SetRow into the pool or a dense slot. Rows refer to both
// by index, so either may grow without breaking them. A row's form is reconsidered only when it is
// written, not when the matrix grows or shrinks.
void CellStore::Set(int row, int column, int16_t value) {
  assert(row >= 0 && row < size_ && column >= 0 && column < size_ && "cell out of range");
  Row& cells = rows_[static_cast<size_t>(row)];
  if (cells.form == Form::Dense) {
    SetDense(cells, column, value);
    return;
  }
  MakeOwn(cells);
  SetSparse(cells, column, value);
}

void CellStore::SetDense(Row& row, int column, int16_t value) {
  DenseRow& dense = dense_[row.at];
  const auto at = static_cast<size_t>(column);
  if (at >= dense.values.size()) {
    // Cells beyond a short array already read as never set, so there is nothing to store.
    if (value == unset_) return;
    dense.values.resize(static_cast<size_t>(size_), unset_);
  }
  int16_t& cell = dense.values[at];
  // Adds 1 when a never-set cell gets a value, subtracts 1 when a value is cleared, and adds 0
  // when one value replaces another.
  dense.setCount += static_cast<int>(value != unset_) - static_cast<int>(cell != unset_);
  cell = value;
  // In a store of 100 rows a sparse row turns dense at 51 set cells and goes back at 24. This
  // comes last, as the conversion empties the array that `cell` refers to.
  if (KeptSparseAgain(dense.setCount, size_)) MakeSparse(row);
}

void CellStore::SetSparse(Row& row, int column, int16_t value) {
  std::vector<StoredCell>& cells = row.own;
  const auto at =
      std::lower_bound(cells.begin(), cells.end(), column,
                       [](const StoredCell& cell, int wanted) { return cell.column < wanted; });
  const bool present = at != cells.end() && at->column == column;
  if (value == unset_) {
    if (present) cells.erase(at);
    return;
  }
  if (present) {
    at->value = value;
    return;
  }
  // Inserting at the lower bound keeps the columns ascending and unique, which the binary searches
  // and Shrink rely on.
  cells.insert(at, {static_cast<int16_t>(column), value});
  if (KeptDense(static_cast<int>(cells.size()), size_)) MakeDense(row, cells);
}

void CellStore::MakeOwn(Row& row) {
  if (row.form != Form::Pooled) return;
  const StoredCell* cells = pool_.data() + row.at;
  // The cells must be copied out before the offset and count that locate them are reset.
  row.own.assign(cells, cells + row.count);
  row.at = 0;
  row.count = 0;
  row.form = Form::Own;
}

void CellStore::MakeDense(Row& row, std::span<const StoredCell> cells) {
  // The slot is taken before the reference, because a new slot may reallocate dense_.
  const uint32_t slot = NewDenseSlot();
  DenseRow& dense = dense_[slot];
  dense.values.assign(static_cast<size_t>(size_), unset_);
  for (const StoredCell cell : cells) dense.values[static_cast<size_t>(cell.column)] = cell.value;
  // Correct only because no column occurs twice and no cell holds the never-set value.
  dense.setCount = static_cast<int32_t>(cells.size());
  // `cells` may be the row's own cells: they are read before they go.
  row.own = std::vector<StoredCell>();
  row.at = slot;
  row.count = 0;
  row.form = Form::Dense;
}

void CellStore::MakeSparse(Row& row) {
  const std::vector<int16_t>& values = dense_[row.at].values;
  std::vector<StoredCell> cells;
  cells.reserve(static_cast<size_t>(dense_[row.at].setCount));
  for (size_t column = 0; column < values.size(); ++column) {
    if (values[column] != unset_) cells.push_back({static_cast<int16_t>(column), values[column]});
  }
  // Clear empties the array that `values` refers to, so the set cells are collected before it; it
  // also leaves the form Own, which the next line needs.
  Clear(row);
  row.own = std::move(cells);
}

void CellStore::Clear(Row& row) {
  if (row.form == Form::Dense) {
    // Assigning an empty DenseRow frees the array at once; the slot itself stays in dense_ for
    // reuse, so the other rows' slot numbers remain valid.
    dense_[row.at] = DenseRow{};
    freeDense_.push_back(row.at);
  }
  row = Row{};
}

uint32_t CellStore::NewDenseSlot() {
  if (freeDense_.empty()) {
    dense_.emplace_back();
    return static_cast<uint32_t>(dense_.size() - 1);
  }
  const uint32_t slot = freeDense_.back();
  freeDense_.pop_back();
  return slot;
}

// No existing row is touched: a sparse row has no entry for the new column, and a dense array is
// now one cell short, which reads as never set.
void CellStore::Append() {
  rows_.emplace_back();
  ++size_;
}

void CellStore::Shrink(int n) {
  assert(n >= 0 && n <= size_ && "shrinking to more than the size");
  // Dropped rows are cleared first, because resizing alone would never return their dense slots to
  // the free list.
  for (size_t row = static_cast<size_t>(n); row < rows_.size(); ++row) Clear(rows_[row]);
  rows_.resize(static_cast<size_t>(n));
  size_ = n;
  // Columns ascend, so the cells of dropped columns are the last ones of a sparse row.
  for (Row& row : rows_) {
    if (row.form == Form::Own) {
      while (!row.own.empty() && row.own.back().column >= n) row.own.pop_back();
    } else if (row.form == Form::Pooled) {
      while (row.count > 0 && pool_[row.at + row.count - 1u].column >= n) --row.count;
    } else {
      DenseRow& dense = dense_[row.at];
      if (dense.values.size() <= static_cast<size_t>(n)) continue;
      // The cut-off cells must leave setCount before the array is shortened, or later conversions
      // would go by a wrong count.
      for (size_t column = static_cast<size_t>(n); column < dense.values.size(); ++column) {
        dense.setCount -= static_cast<int>(dense.values[column] != unset_);
      }
      dense.values.resize(static_cast<size_t>(n));
    }
  }
}

void CellStore::Resize(int n, size_t cells) {
  assert(n >= 0 && "a negative size");
  // Clearing first makes every row a fresh empty one; resizing alone would keep the old contents
  // of the first rows.
  rows_.clear();
  rows_.resize(static_cast<size_t>(n));
  pool_.clear();
  pool_.reserve(cells);
  dense_.clear();
  // Old slot numbers would point beyond the emptied dense_.
  freeDense_.clear();
  size_ = n;
}

// `cells` must not point into this store: the row's old cells are freed before the new ones are
// read, and the pool may move while it grows.
void CellStore::SetRow(int row, std::span<const StoredCell> cells) {
  assert(row >= 0 && row < size_ && "row out of range");
  Row& target = rows_[static_cast<size_t>(row)];
  Clear(target);
  if (KeptDense(static_cast<int>(cells.size()), size_)) {
    MakeDense(target, cells);
    return;
  }
  // A pool filled again and again (never by a reader, which fills each row once) stops at
  // what its 32-bit offsets reach; rows beyond that keep their own cells.
  if (pool_.size() + cells.size() > std::numeric_limits<uint32_t>::max()) {
    target.own.assign(cells.begin(), cells.end());
    return;
  }
  // The pool's size before the insertion is where the row's first cell will lie.
  target.at = static_cast<uint32_t>(pool_.size());
  target.count = static_cast<uint16_t>(cells.size());
  target.form = Form::Pooled;
  pool_.insert(pool_.end(), cells.begin(), cells.end());
}

void CellStore::Expand(int row, int16_t* out) const {
  assert(row >= 0 && row < size_ && "row out of range");
  const Row& cells = rows_[static_cast<size_t>(row)];
  const auto n = static_cast<size_t>(size_);
  if (cells.form == Form::Dense) {
    const std::vector<int16_t>& values = dense_[cells.at].values;
    std::copy(values.begin(), values.end(), out);
    // A dense array may be shorter than the matrix, so the rest is filled in.
    std::fill(out + values.size(), out + n, unset_);
    return;
  }
  std::fill(out, out + n, unset_);
  for (const StoredCell cell : SparseCells(cells))
    out[static_cast<size_t>(cell.column)] = cell.value;
}

size_t CellStore::Bytes() const {
  // Counts capacities, not sizes, so spare room and abandoned pool cells are included.
  size_t bytes = rows_.capacity() * sizeof(Row) + pool_.capacity() * sizeof(StoredCell) +
                 dense_.capacity() * sizeof(DenseRow) + freeDense_.capacity() * sizeof(uint32_t);
  for (const Row& row : rows_) bytes += row.own.capacity() * sizeof(StoredCell);
  for (const DenseRow& dense : dense_) bytes += dense.values.capacity() * sizeof(int16_t);
  return bytes;
}

size_t CellStore::RowBytes(int setCells, int size) {
  // A dense row is an allocation of its own, with the allocator's header and rounding.
  constexpr size_t allocationOverhead = 16;
  if (KeptDense(setCells, size)) {
    return sizeof(Row) + sizeof(DenseRow) + static_cast<size_t>(size) * sizeof(int16_t) +
           allocationOverhead;
  }
  // A stored cell takes 4 bytes against 2 in a dense array, hence the border at half. No
  // allocation overhead is added, as pooled rows share one allocation.
  return sizeof(Row) + static_cast<size_t>(setCells) * sizeof(StoredCell);
}
