// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Computes rows 0 to rowCount - 1 on `threadCount` threads and hands each to `emit(row, out)` on
// the calling thread, in row order, as soon as it and every row before it are done.
//
// Every thread makes its own worker with makeWorker() and fills rows with
// compute(worker, row, out); threads share nothing they write while they compute. At
// most a few rows per thread are computed ahead of the last one emitted, so memory does not grow
// with rowCount, and a slow consumer holds the threads back instead of piling rows up. An
// exception from any of the three stops all threads and is rethrown here.
template <typename Row, typename MakeWorker, typename Compute, typename Emit>
void ComputeRowsInOrder(int rowCount, int threadCount, MakeWorker makeWorker, Compute compute,
                        Emit emit) {
  threadCount = std::clamp(threadCount, 1, std::max(rowCount, 1));
  if (threadCount == 1) {
    auto worker = makeWorker();
    Row out{};
    for (int row = 0; row < rowCount; ++row) {
      compute(worker, row, out);
      emit(row, out);
    }
    return;
  }

  // A slot of its own cache line, so that threads finishing neighbouring rows do not contend.
  struct alignas(64) Slot {
    Row row{};
    bool ready = false;
  };
  const int window = 4 * threadCount;
  std::vector<Slot> slots(static_cast<size_t>(window));
  std::mutex mutex;
  std::condition_variable slotFreed;  // a row was emitted: its slot takes a new one
  std::condition_variable rowDone;
  int next = 0;     // the next row to hand to a thread
  int emitted = 0;  // rows emitted so far
  bool stop = false;
  std::exception_ptr error;
  const auto fail = [&] {
    const std::lock_guard lock(mutex);
    if (!error) error = std::current_exception();
    stop = true;
    slotFreed.notify_all();
    rowDone.notify_all();
  };

  const auto work = [&] {
    try {
      auto worker = makeWorker();
      // Rows are built here and swapped into their slot when done: a thread writes only its
      // own memory while it works, and gets back the storage of the row emitted from the slot.
      Row out{};
      for (;;) {
        int row = 0;
        {
          std::unique_lock lock(mutex);
          // Row r takes the slot of row r - window, free once that row is emitted.
          slotFreed.wait(lock, [&] { return stop || next >= rowCount || next < emitted + window; });
          if (stop || next >= rowCount) return;
          row = next++;
        }
        compute(worker, row, out);
        Slot& slot = slots[static_cast<size_t>(row % window)];
        {
          const std::lock_guard lock(mutex);
          std::swap(slot.row, out);
          slot.ready = true;
        }
        rowDone.notify_one();
      }
    } catch (...) {
      fail();
    }
  };

  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(threadCount));
  for (int t = 0; t < threadCount; ++t) threads.emplace_back(work);

  for (int row = 0; row < rowCount; ++row) {
    Slot& slot = slots[static_cast<size_t>(row % window)];
    {
      std::unique_lock lock(mutex);
      rowDone.wait(lock, [&] { return stop || slot.ready; });
      if (stop) break;
    }
    try {
      emit(row, slot.row);
    } catch (...) {
      fail();
      break;
    }
    {
      const std::lock_guard lock(mutex);
      slot.ready = false;
      ++emitted;
    }
    slotFreed.notify_all();
  }
  for (std::thread& thread : threads) thread.join();
  if (error) std::rethrow_exception(error);
}
