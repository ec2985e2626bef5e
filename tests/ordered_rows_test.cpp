// SPDX-License-Identifier: GPL-3.0-or-later
#include "route/ordered_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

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
      EXPECT_LE(mostAhead, 4 * threads + threads) << "rows waiting for the output";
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

}  // namespace
