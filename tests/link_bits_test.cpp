#include "route/link_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Every instruction set the processor has must mark exactly the cells of 0 or more, for rows
// that end anywhere within a word and for the extreme cell values (0 and -1 at the sign
// boundary, and values that saturate when packed to bytes).
TEST(FindLinksTest, EveryInstructionSetMarksExactlyTheCellsOfZeroOrMore) {
  const int16_t values[] = {-32768, -256, -129, -2, -1, 0, 1, 127, 128, 255, 256, 32767};
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> pick(0, std::size(values) - 1);
  for (LinkScan scan : {LinkScan::Plain, LinkScan::Sse2, LinkScan::Avx2}) {
    if (!CanScan(scan)) continue;
    for (int count : {0, 1, 31, 32, 63, 64, 65, 127, 128, 200, 1002}) {
      SCOPED_TRACE("instruction set " + std::to_string(static_cast<int>(scan)) + ", " +
                   std::to_string(count) + " cells");
      // A cell just past the row that holds a link must not show up.
      std::vector<int16_t> cells(static_cast<size_t>(count) + 1, 0);
      for (int k = 0; k < count; ++k) cells[k] = values[pick(random)];
      const size_t words = (static_cast<size_t>(count) + 63) / 64;
      std::vector<uint64_t> bits(words + 1, ~uint64_t{0});
      FindLinksWith(scan, cells.data(), count, bits.data());
      for (int k = 0; k < static_cast<int>(words) * 64; ++k) {
        const bool marked = (bits[k / 64] >> (k % 64) & 1) != 0;
        ASSERT_EQ(marked, k < count && cells[k] >= 0) << "cell " << k;
      }
      EXPECT_EQ(bits[words], ~uint64_t{0}) << "a word past the row was written";
    }
  }
}

}  // namespace
