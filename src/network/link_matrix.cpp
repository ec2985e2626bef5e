// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/link_matrix.h"

#include <algorithm>
#include <cassert>

void LinkMatrix::Reserve(int capacity) {
  if (capacity <= stride_) return;
  Cells cells(static_cast<size_t>(capacity) * capacity);
  for (int row = 0; row < size_; ++row) {
    std::copy_n(cells_.data() + static_cast<size_t>(row) * stride_, size_,
                cells.data() + static_cast<size_t>(row) * capacity);
  }
  cells_.swap(cells);
  stride_ = capacity;
  writtenSize_ = size_;
  unwrittenFill_.reset();
}

void LinkMatrix::Resize(int n, int capacity) {
  ResizeLazily(n, capacity);
  ProvideRows(capacity);
}

void LinkMatrix::ResizeLazily(int n, int capacity) {
  assert(n >= 0 && n <= capacity && "capacity below size");
  cells_.clear();
  cells_.shrink_to_fit();
  stride_ = capacity;
  size_ = n;
  writtenSize_ = n;
  unwrittenFill_.reset();
}

void LinkMatrix::ProvideRows(int rows) {
  assert(rows >= 0 && rows <= stride_ && "more rows than the capacity");
  const size_t cells = static_cast<size_t>(rows) * stride_;
  if (cells <= cells_.size()) return;
  // The final call provides every row: drop the slack that amortised growth left behind.
  cells_.resize(cells);
  if (rows == stride_ && cells_.capacity() > cells) cells_.shrink_to_fit();
}

void LinkMatrix::Append(int16_t fill) {
  const int n = size_ + 1;
  // Grow by half again, and always leave room for the two nodes a route search appends.
  if (n > stride_) Reserve(std::max(n + 2, stride_ + stride_ / 2));
  assert(cells_.size() == static_cast<size_t>(stride_) * stride_ && "rows without storage");
  const bool beyondWritten = n > writtenSize_;
  // Fresh storage is filled once, so that the appends that follow it write nothing.
  if (beyondWritten && !unwrittenFill_) FillUnwritten(fill);
  if (!beyondWritten || unwrittenFill_ != fill) {
    std::fill_n((*this)[n - 1], n, fill);
    for (int row = 0; row < n - 1; ++row) (*this)[row][n - 1] = fill;
  }
  size_ = n;
  writtenSize_ = std::max(writtenSize_, n);
}

void LinkMatrix::FillUnwritten(int16_t fill) {
  const size_t stride = static_cast<size_t>(stride_);
  const size_t written = static_cast<size_t>(writtenSize_);
  for (size_t row = 0; row < written; ++row) {
    std::fill(cells_.begin() + row * stride + written, cells_.begin() + (row + 1) * stride, fill);
  }
  std::fill(cells_.begin() + written * stride, cells_.end(), fill);
  unwrittenFill_ = fill;
}
