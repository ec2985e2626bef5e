// SPDX-License-Identifier: GPL-3.0-or-later
#include "route/link_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Every instruction set the processor has must mark exactly the links whose sum with the
// distance is at most the node's time, for rows that end anywhere within a word, cell values at
// the sign boundary and at the limits of packing to bytes, sums that pass 32767, and words
// without any link.
TEST(FindOffersTest, EveryInstructionSetMarksExactlyTheLinksThatLowerOrTieATime) {
  const int16_t cellValues[] = {-32768, -256, -129, -2, -1, 0, 1, 127, 128, 255, 256, 32767};
  const int16_t timeValues[] = {0, 1, 5, 127, 128, 300, 31999, 32000, 32767};
  const int16_t distances[] = {0, 5, 31999};
  std::mt19937 random(7);
  const auto pick = [&random](const auto& values) {
    return values[std::uniform_int_distribution<size_t>(0, std::size(values) - 1)(random)];
  };
  for (LinkScan scan : {LinkScan::Plain, LinkScan::Sse2, LinkScan::Avx2}) {
    if (!CanScan(scan)) continue;
    for (int16_t distance : distances) {
      for (int count : {0, 1, 31, 32, 63, 64, 65, 127, 128, 200, 1002}) {
        SCOPED_TRACE("instruction set " + std::to_string(static_cast<int>(scan)) + ", distance " +
                     std::to_string(distance) + ", " + std::to_string(count) + " cells");
        // A cell just past the row that would be offered must not show up.
        std::vector<int16_t> cells(static_cast<size_t>(count) + 1, 0);
        std::vector<int16_t> times(cells.size(), 32767);
        // Rows of the rail networks have a few links among hundreds of cells, so that most
        // words hold none; the others are dense.
        const bool sparse = count % 2 == 0;
        for (int k = 0; k < count; ++k) {
          cells[k] = sparse && k % 97 != 5 ? int16_t{-1} : pick(cellValues);
          times[k] = pick(timeValues);
        }
        const size_t words = (static_cast<size_t>(count) + 63) / 64;
        std::vector<uint64_t> bits(words + 1, ~uint64_t{0});
        FindOffersWith(scan, cells.data(), times.data(), distance, count, bits.data());
        for (int k = 0; k < static_cast<int>(words) * 64; ++k) {
          const bool marked = (bits[k / 64] >> (k % 64) & 1) != 0;
          const bool offered =
              k < count && cells[k] >= 0 && std::min(distance + cells[k], 32767) <= times[k];
          ASSERT_EQ(marked, offered)
              << "cell " << k << ": " << cells[k] << " against " << (k < count ? times[k] : 0);
        }
        EXPECT_EQ(bits[words], ~uint64_t{0}) << "a word past the row was written";
      }
    }
  }
}

}  // namespace
