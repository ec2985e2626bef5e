// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/cell_store.h"

#include <algorithm>

void CellStore::Set(int row, int column, int16_t value) {
  assert(row >= 0 && row < size_ && column >= 0 && column < size_ && "cell out of range");
  Row& cells = rows_[static_cast<size_t>(row)];
  if (cells.dense) {
    SetDense(cells, column, value);
  } else {
    SetSparse(cells, column, value);
  }
}

void CellStore::SetDense(Row& row, int column, int16_t value) {
  const auto at = static_cast<size_t>(column);
  if (at >= row.values.size()) {
    if (value == unset_) return;
    row.values.resize(static_cast<size_t>(size_), unset_);
  }
  int16_t& cell = row.values[at];
  row.setCount += static_cast<int>(value != unset_) - static_cast<int>(cell != unset_);
  cell = value;
  if (KeptSparseAgain(row.setCount, size_)) MakeSparse(row);
}

void CellStore::SetSparse(Row& row, int column, int16_t value) {
  const auto at =
      std::lower_bound(row.sparse.begin(), row.sparse.end(), column,
                       [](const StoredCell& cell, int wanted) { return cell.column < wanted; });
  const bool present = at != row.sparse.end() && at->column == column;
  if (value == unset_) {
    if (present) row.sparse.erase(at);
    return;
  }
  if (present) {
    at->value = value;
    return;
  }
  row.sparse.insert(at, {static_cast<int16_t>(column), value});
  if (KeptDense(static_cast<int>(row.sparse.size()), size_)) MakeDense(row);
}

void CellStore::MakeDense(Row& row) const {
  row.values.assign(static_cast<size_t>(size_), unset_);
  for (const StoredCell cell : row.sparse)
    row.values[static_cast<size_t>(cell.column)] = cell.value;
  row.setCount = static_cast<int32_t>(row.sparse.size());
  row.sparse = std::vector<StoredCell>();
  row.dense = true;
}

void CellStore::MakeSparse(Row& row) const {
  std::vector<StoredCell> sparse;
  sparse.reserve(static_cast<size_t>(row.setCount));
  for (size_t column = 0; column < row.values.size(); ++column) {
    if (row.values[column] != unset_) {
      sparse.push_back({static_cast<int16_t>(column), row.values[column]});
    }
  }
  row.sparse = std::move(sparse);
  row.values = std::vector<int16_t>();
  row.setCount = 0;
  row.dense = false;
}

void CellStore::Append() {
  rows_.emplace_back();
  ++size_;
}

void CellStore::Shrink(int n) {
  assert(n >= 0 && n <= size_ && "shrinking to more than the size");
  rows_.resize(static_cast<size_t>(n));
  size_ = n;
  for (Row& row : rows_) {
    if (!row.dense) {
      // Columns ascend, so the cells of dropped columns are the last ones.
      while (!row.sparse.empty() && row.sparse.back().column >= n) row.sparse.pop_back();
      continue;
    }
    if (row.values.size() <= static_cast<size_t>(n)) continue;
    for (size_t column = static_cast<size_t>(n); column < row.values.size(); ++column) {
      row.setCount -= static_cast<int>(row.values[column] != unset_);
    }
    row.values.resize(static_cast<size_t>(n));
  }
}

void CellStore::Resize(int n) {
  assert(n >= 0 && "a negative size");
  rows_.clear();
  rows_.resize(static_cast<size_t>(n));
  size_ = n;
}

void CellStore::SetRow(int row, std::span<const StoredCell> cells) {
  assert(row >= 0 && row < size_ && "row out of range");
  Row& target = rows_[static_cast<size_t>(row)];
  if (!KeptDense(static_cast<int>(cells.size()), size_)) {
    target = Row{};
    target.sparse.assign(cells.begin(), cells.end());
    return;
  }
  target = Row{};
  target.values.assign(static_cast<size_t>(size_), unset_);
  for (const StoredCell cell : cells) target.values[static_cast<size_t>(cell.column)] = cell.value;
  target.setCount = static_cast<int32_t>(cells.size());
  target.dense = true;
}

void CellStore::Expand(int row, int16_t* out) const {
  assert(row >= 0 && row < size_ && "row out of range");
  const Row& cells = rows_[static_cast<size_t>(row)];
  const auto n = static_cast<size_t>(size_);
  if (cells.dense) {
    std::copy(cells.values.begin(), cells.values.end(), out);
    std::fill(out + cells.values.size(), out + n, unset_);
    return;
  }
  std::fill(out, out + n, unset_);
  for (const StoredCell cell : cells.sparse) out[static_cast<size_t>(cell.column)] = cell.value;
}

size_t CellStore::Bytes() const {
  size_t bytes = rows_.capacity() * sizeof(Row);
  for (const Row& row : rows_) {
    bytes += row.sparse.capacity() * sizeof(StoredCell) + row.values.capacity() * sizeof(int16_t);
  }
  return bytes;
}

size_t CellStore::RowBytes(int setCells, int size) {
  const size_t cells = KeptDense(setCells, size)
                           ? static_cast<size_t>(size) * sizeof(int16_t)
                           : static_cast<size_t>(setCells) * sizeof(StoredCell);
  return sizeof(Row) + cells;
}
