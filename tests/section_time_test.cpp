// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>

#include "files/script_import.h"

namespace {

TEST(SectionTimeTest, GivesTheTableOfLinkTimes) {
  const struct {
    int16_t value;
    int16_t seconds;
  } cases[] = {
      {-1, 58},
      {0, 59},
      {1, 60},
      {10, 68},
      {50, 105},
      {100, 150},
      {200, 240},
      {1000, 962},
      {32767, 29632},
      // Without the roundings to single precision this would be 1539.
      {1640, 1540},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(SectionTime(c.value), c.seconds);
  }
}

// The conversion done by the machine's own binary32 and binary64 arithmetic. Every intermediate
// is stored in a volatile of its format, so that no operation is fused or kept wider.
int16_t MachineSectionTime(int16_t value) {
  volatile float a = static_cast<float>(value) * 15.0f;
  volatile double productB = static_cast<double>(a) * 0.060167682;
  volatile float b = static_cast<float>(productB);
  volatile double sumC = static_cast<double>(b) + 29.87501953;
  volatile float c = static_cast<float>(sumC);
  volatile float d = c + 30.0f;
  return static_cast<int16_t>(static_cast<int32_t>(d));
}

TEST(SectionTimeTest, AgreesWithMachineArithmeticForEverySixteenBitValue) {
  if (!std::numeric_limits<float>::is_iec559 || !std::numeric_limits<double>::is_iec559 ||
      FLT_EVAL_METHOD != 0) {
    GTEST_SKIP() << "the machine's arithmetic is not plain IEEE binary32/binary64";
  }
  int mismatches = 0;
  for (int32_t value = -32768; value <= 32767; ++value) {
    const auto v = static_cast<int16_t>(value);
    const int16_t expected = MachineSectionTime(v);
    if (SectionTime(v) != expected && ++mismatches <= 10) {
      ADD_FAILURE() << "SectionTime(" << value << ") = " << SectionTime(v) << ", expected "
                    << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(SectionTimeTest, StaysWithinItsRangeAndNeverFalls) {
  int16_t previous = SectionTime(-32768);
  EXPECT_EQ(previous, -29513);
  for (int32_t value = -32767; value <= 32767; ++value) {
    const int16_t seconds = SectionTime(static_cast<int16_t>(value));
    ASSERT_GE(seconds, previous) << "at " << value;
    previous = seconds;
  }
  EXPECT_EQ(previous, 29632);
}

}  // namespace
