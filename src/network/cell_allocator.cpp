// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/cell_allocator.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// From this size on a block is mapped directly, rounded up to whole huge pages: on the machines
// measured one huge page costs about as much as 64 small-page faults, so a quarter of a huge
// page is already cheaper mapped. The rounding wastes under 2 MiB per block.
constexpr size_t kMapFrom = size_t{256} << 10;

size_t RoundUp(size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* AllocateCellBytes(size_t bytes) {
  if (bytes < kMapFrom) return ::operator new(bytes);
  const size_t size = RoundUp(bytes);
  // Map one huge page more than needed and cut the mapping down to an aligned run.
  void* mapped;
  // Like operator new: call the program's out-of-memory handler and try again.
  while ((mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) == MAP_FAILED) {
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) ::munmap(mapped, aligned - start);
  const uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  // Only advice: without huge pages the mapping works all the same.
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void ReleaseCellBytes(void* cells, size_t bytes) noexcept {
  if (cells == nullptr) return;
  if (bytes < kMapFrom) {
    ::operator delete(cells);
    return;
  }
  ::munmap(cells, RoundUp(bytes));
}
