// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

// Storage of the link matrices' cells. Blocks of 256 KiB and more come straight from the system
// as mappings aligned for huge pages and rounded up to them, so that filling a matrix (a loaded
// network file) takes one page fault per 2 MiB instead of one per 4 KiB. Smaller blocks come
// from operator new.
void* AllocateCellBytes(size_t bytes);
void ReleaseCellBytes(void* cells, size_t bytes) noexcept;

// The allocator over that storage. New cells are not zeroed: every user of the matrices writes
// a cell before it reads it.
template <class T>
class CellAllocator {
 public:
  using value_type = T;

  CellAllocator() = default;
  template <class U>
  CellAllocator(const CellAllocator<U>&) noexcept {}

  T* allocate(size_t count) {
    if (count > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateCellBytes(count * sizeof(T)));
  }
  void deallocate(T* cells, size_t count) noexcept { ReleaseCellBytes(cells, count * sizeof(T)); }

  // Default-initialises (leaves unset) instead of zeroing; other constructions as usual.
  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    std::construct_at(place, std::forward<Args>(args)...);
  }

  template <class U>
  friend bool operator==(const CellAllocator&, const CellAllocator<U>&) {
    return true;
  }
};
