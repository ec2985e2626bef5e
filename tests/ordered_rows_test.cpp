// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ordered_rows.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/memory_limit.h"

namespace {

struct Counter {
  int rows = 0;  // rows this worker computed
};

// Every row is computed once, on some thread, and emitted in order whatever the order in which
// the threads finish; no thread runs more than a few rows ahead of the output.
TEST(ComputeRowsInOrder, EmitsEveryRowOnceInOrderWithBoundedLookAhead) {
  for (const int threads : {1, 2, 3, 8, 32}) {
    for (const int rowCount : {0, 1, 7, 300}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, " << rowCount << " rows");
      std::atomic<int> computed = 0;
      std::atomic<int> workers = 0;
      std::atomic<int> mostAhead = 0;
      std::atomic<int> emitted = 0;
      std::vector<int> order;
      ComputeRowsInOrder<std::vector<int>>(
          rowCount, threads,
          [&] {
            ++workers;
            return Counter();
          },
          [&](Counter& counter, int row, std::vector<int>& out) {
            // Rows of uneven cost, so later rows often finish first.
            if (row % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++counter.rows;
            out.assign(3, row);
            const int ahead = ++computed - emitted;
            int seen = mostAhead;
            while (ahead > seen && !mostAhead.compare_exchange_weak(seen, ahead)) {
            }
          },
          [&](int row, const std::vector<int>& out) {
            EXPECT_EQ(out, std::vector<int>(3, row));
            order.push_back(row);
            ++emitted;
          });
      std::vector<int> expected(static_cast<size_t>(rowCount));
      for (int row = 0; row < rowCount; ++row) expected[static_cast<size_t>(row)] = row;
      EXPECT_EQ(order, expected);
      EXPECT_EQ(computed, rowCount);
      EXPECT_LE(workers, std::max(1, std::min(threads, rowCount)));
      EXPECT_LE(mostAhead, kRowsAheadPerThread * threads + threads)
          << "rows waiting for the output";
    }
  }
}

TEST(ComputeRowsInOrder, AFailureStopsTheWorkAndIsRethrown) {
  struct {
    const char* what;
    int failingComputeRow;
    int failingEmitRow;
  } cases[] = {{"in compute", 40, -1}, {"in emit", -1, 40}};
  for (const auto& c : cases) {
    for (const int threads : {1, 4}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << threads << " threads");
      std::atomic<int> computed = 0;
      int emitted = 0;
      EXPECT_THROW(ComputeRowsInOrder<int>(
                       100000, threads, [] { return 0; },
                       [&](int&, int row, int& out) {
                         if (row == c.failingComputeRow) throw std::runtime_error("compute");
                         ++computed;
                         out = row;
                       },
                       [&](int row, const int&) {
                         if (row == c.failingEmitRow) throw std::runtime_error("emit");
                         ++emitted;
                       }),
                   std::runtime_error);
      EXPECT_LE(emitted, 40) << "no row after the failing one is emitted";
      if (c.failingEmitRow >= 0) {
        EXPECT_EQ(emitted, 40);
      }
      EXPECT_LT(computed, 1000) << "the threads stop soon";
    }
  }
}

// Runs 500 rows on 32 threads in a child under the limit that `limit` sets (it returns why it
// cannot, else empty): the rows are computed all the same, by the calling thread alone, and
// the shortage is reported once. "skip: WHY" when there is no limit.
std::string RowsUnderALimit(const std::function<std::string()>& limit) {
  return RunInChild([&]() -> std::string {
    if (std::string refused = limit(); !refused.empty()) return "skip: " + refused;
    constexpr int kThreads = 32;
    constexpr int kRows = 500;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> workers = 0;
    std::atomic<bool> elsewhere = false;
    std::vector<ThreadShortage> shortages;
    std::vector<int> order;
    ComputeRowsInOrder<int>(
        kRows, kThreads, [&] { return ++workers; },
        [&](int&, int row, int& out) {
          if (std::this_thread::get_id() != caller) elsewhere = true;
          out = row * 3;
        },
        [&](int row, const int& out) {
          if (out == row * 3) order.push_back(row);
        },
        [&](const ThreadShortage& shortage) { shortages.push_back(shortage); });
    if (order.size() != kRows || !std::is_sorted(order.begin(), order.end())) {
      return "rows lost: " + std::to_string(order.size()) + " emitted";
    }
    if (shortages.size() != 1) return std::to_string(shortages.size()) + " reports";
    if (shortages.front().asked != kThreads || shortages.front().reason.empty()) {
      return "a report without reason";
    }
    if (workers != 1 || elsewhere) return "rows computed on other threads";
    return "";
  });
}

TEST(ComputeRowsInOrder, WithoutAThreadToSpareTheCallingThreadComputes) {
  const std::string failure = RowsUnderALimit(LimitToOneProcess);
  if (failure.starts_with("skip: ")) GTEST_SKIP() << failure.substr(6);
  EXPECT_EQ(failure, "");
}

// With room for a few stacks only, the threads that started would leave the work none.
TEST(ComputeRowsInOrder, WithRoomForAFewStacksTheCallingThreadComputes) {
  if (kAddressSanitizerBuild) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  if (const std::string outer = OuterAddressSpaceLimit(); !outer.empty()) GTEST_SKIP() << outer;
  const std::string failure = RowsUnderALimit([] {
    // Room for a few of the threads' 8 MiB stacks.
    const rlimit limit = {AddressSpaceInUse() + (size_t{40} << 20), RLIM_INFINITY};
    return ::setrlimit(RLIMIT_AS, &limit) == 0 ? "" : "cannot limit the address space";
  });
  EXPECT_EQ(failure, "");
}

}  // namespace
