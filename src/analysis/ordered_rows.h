// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// The system refused a thread that ComputeRowsInOrder asked for (`reason` is its own): the work
// goes on on the calling thread alone instead of `asked` threads.
struct ThreadShortage {
  int asked = 0;
  std::string reason;
};
using ThreadShortageSink = std::function<void(const ThreadShortage&)>;

// Computes rows on the calling thread alone, each handed to `emit` when done.
template <typename Row, typename MakeWorker, typename Compute, typename Emit>
void ComputeRowsHere(int rowCount, MakeWorker& makeWorker, Compute& compute, Emit& emit) {
  auto worker = makeWorker();
  Row out{};
  for (int row = 0; row < rowCount; ++row) {
    compute(worker, row, out);
    emit(row, out);
  }
}

// Rows that may be done ahead of the last one emitted, per thread. A thread the system puts
// aside for a time slice holds its row back from the output while the others go on; a window of
// many rows lets them go on for a slice or more instead of waiting for it.
inline constexpr int kRowsAheadPerThread = 32;

// Rows computed on several threads and emitted in order on the calling thread; see
// ComputeRowsInOrder below.
template <typename Row, typename MakeWorker, typename Compute, typename Emit>
class OrderedRows {
 public:
  OrderedRows(int rowCount, int threadCount, MakeWorker& makeWorker, Compute& compute, Emit& emit)
      : rowCount_(rowCount),
        window_(kRowsAheadPerThread * threadCount),
        slots_(static_cast<size_t>(window_)),
        makeWorker_(makeWorker),
        compute_(compute),
        emit_(emit) {}
  OrderedRows(const OrderedRows&) = delete;
  OrderedRows& operator=(const OrderedRows&) = delete;
  // Threads still running when it goes (a failure before the rows were emitted) are stopped
  // and joined.
  ~OrderedRows() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
      open_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  // Starts up to `threadCount` threads; they wait until Open(). Returns the system's reason
  // when it refused one, empty when all started.
  std::string Start(int threadCount) {
    threads_.reserve(static_cast<size_t>(threadCount));
    for (int t = 0; t < threadCount; ++t) {
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error& error) {
        return error.code().message();
      } catch (const std::bad_alloc&) {
        return "not enough memory";
      }
    }
    return {};
  }

  // Lets the threads work, or when `work` is false ends them unused and joins them.
  void Open(bool work) {
    {
      const std::lock_guard lock(mutex_);
      open_ = true;
      stop_ = !work;
    }
    changed_.notify_all();
    if (work) return;
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  // Emits the rows in order as they are done, joins the threads and rethrows the first
  // failure.
  void EmitAll() {
    for (int row = 0; row < rowCount_; ++row) {
      Slot& slot = slots_[static_cast<size_t>(row % window_)];
      {
        std::unique_lock lock(mutex_);
        rowDone_.wait(lock, [&] { return stop_ || slot.ready; });
        if (stop_) break;
      }
      try {
        emit_(row, slot.row);
      } catch (...) {
        Fail();
        break;
      }
      {
        const std::lock_guard lock(mutex_);
        slot.ready = false;
        ++emitted_;
      }
      changed_.notify_all();
    }
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    if (error_) std::rethrow_exception(error_);
  }

  // Records the exception being handled as the failure, unless there is one, and stops all.
  void Fail() {
    {
      const std::lock_guard lock(mutex_);
      if (!error_) error_ = std::current_exception();
      stop_ = true;
    }
    changed_.notify_all();
    rowDone_.notify_all();
  }

  std::exception_ptr error() const { return error_; }

 private:
  // A slot of its own cache line, so that threads finishing neighbouring rows do not contend.
  struct alignas(64) Slot {
    Row row{};
    bool ready = false;
  };

  void Work() {
    try {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return open_; });
        if (stop_) return;
      }
      auto worker = makeWorker_();
      // Rows are built here and swapped into their slot when done: a thread writes only its
      // own memory while it works, and gets back the storage of the row emitted from the slot.
      Row out{};
      for (int row = 0; (row = Take()) >= 0;) {
        compute_(worker, row, out);
        {
          const std::lock_guard lock(mutex_);
          Slot& slot = slots_[static_cast<size_t>(row % window_)];
          std::swap(slot.row, out);
          slot.ready = true;
        }
        rowDone_.notify_one();
      }
    } catch (...) {
      Fail();
    }
  }

  // The next row to compute, once its slot is free; -1 when there is none or all stop.
  int Take() {
    std::unique_lock lock(mutex_);
    // Row r takes the slot of row r - window, free once that row is emitted.
    changed_.wait(lock, [&] { return stop_ || next_ >= rowCount_ || next_ < emitted_ + window_; });
    if (stop_ || next_ >= rowCount_) return -1;
    return next_++;
  }

  const int rowCount_;
  const int window_;
  std::vector<Slot> slots_;
  MakeWorker& makeWorker_;
  Compute& compute_;
  Emit& emit_;
  std::mutex mutex_;
  std::condition_variable changed_;  // opened, a row was emitted, or all stop
  std::condition_variable rowDone_;
  bool open_ = false;
  int next_ = 0;     // the next row to hand to a thread
  int emitted_ = 0;  // rows emitted so far
  bool stop_ = false;
  std::exception_ptr error_;
  std::vector<std::thread> threads_;
};

// Computes rows 0 to rowCount - 1 on `threadCount` threads and hands each to `emit(row, out)` on
// the calling thread, in row order, as soon as it and every row before it are done.
//
// Every thread makes its own worker with makeWorker() and fills rows with
// compute(worker, row, out); threads share nothing they write while they compute. At
// most kRowsAheadPerThread rows per thread are computed ahead of the last one emitted, so memory
// does not grow with rowCount, and a slow consumer holds the threads back instead of piling rows
// up. An exception from any of the three stops all threads and is rethrown here.
//
// When the system refuses a thread, it is short of processes or of memory: the threads that did
// start end before they take any memory of their own for the work, the calling thread computes
// every row alone, and `shortage` hears of it first, on the calling thread.
template <typename Row, typename MakeWorker, typename Compute, typename Emit>
void ComputeRowsInOrder(int rowCount, int threadCount, MakeWorker makeWorker, Compute compute,
                        Emit emit, const ThreadShortageSink& shortage = {}) {
  threadCount = std::clamp(threadCount, 1, std::max(rowCount, 1));
  if (threadCount == 1) {
    ComputeRowsHere<Row>(rowCount, makeWorker, compute, emit);
    return;
  }
  OrderedRows<Row, MakeWorker, Compute, Emit> rows(rowCount, threadCount, makeWorker, compute,
                                                   emit);
  const std::string refused = rows.Start(threadCount);
  if (refused.empty()) {
    rows.Open(true);
    rows.EmitAll();
    return;
  }
  // The threads that did start hold what the system had left, their stacks above all: they end
  // unused, and the calling thread computes alone.
  rows.Open(false);
  if (shortage) shortage({threadCount, refused});
  ComputeRowsHere<Row>(rowCount, makeWorker, compute, emit);
}
