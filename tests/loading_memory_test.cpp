// SPDX-License-Identifier: GPL-3.0-or-later
// Networks too large for the memory there is: refused with what they would need, before or
// while they are read, and never by ending the process.

#include "files/loading_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/file.h"
#include "files/network_file.h"
#include "files/script_import.h"
#include "network/network.h"
#include "support/memory_limit.h"
#include "support/network_files.h"
#include "support/temp_dir.h"

namespace {

// The available amount is passed in, so the outcome does not depend on the machine. For 5000
// nodes, 8 bytes a cell make 8 * 5000 * 5000 = 200,000,000 bytes, the 0.20 GB of the message: 50
// MB is refused and 300 MB accepted. For 32765 nodes the cells alone, 8,588,361,800 bytes, would
// just fit into 8 GiB, so that refusal rests on what is counted on top of them.
TEST(LoadingMemory, RefusesWhatNeedsMoreThanIsAvailable) {
  const struct {
    int nodes;
    std::optional<int64_t> available;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {32765, int64_t{8} << 30, "not enough memory for 32765 nodes (needs about 8.6 GB)"},
      {32765, int64_t{9} << 30, nullptr},
      {5000, 50'000'000, "not enough memory for 5000 nodes (needs about 0.20 GB)"},
      {5000, 300'000'000, nullptr},
      {100, 1000, "not enough memory for 100 nodes (needs about 110 kB)"},
      {0, 1000, nullptr},
      {32765, std::nullopt, nullptr},  // the system does not say: the allocation decides
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nodes);
    try {
      CheckMemoryFor(c.nodes, NetworkBytes(c.nodes), NetworkBytes(c.nodes), c.available);
      EXPECT_EQ(c.message, nullptr) << "accepted";
    } catch (const NotEnoughMemory& error) {
      // Has to be an ASSERT: it leaves the test before the next line would compare the text with a
      // null pointer.
      ASSERT_NE(c.message, nullptr) << error.what();
      EXPECT_EQ(error.message(), c.message);
      EXPECT_EQ(error.where(), "");
    }
  }
  // Every cell set: both matrices whole and a link per cell in the link index, plus the names.
  EXPECT_GE(NetworkBytes(32765), int64_t{8} * 32765 * 32765);
  // The 16 MiB allowed for everything but the cells come to about 512 bytes a node.
  EXPECT_LT(NetworkBytes(32765), int64_t{8} * 32765 * 32765 + (int64_t{16} << 20));
  ASSERT_TRUE(AvailableMemory().has_value()) << "this system says how much memory it has";
  EXPECT_GT(*AvailableMemory(), 0);
}

// The limit of 48 MiB is below every figure in the table, so each load has to be refused. The
// expected sizes differ by loader: 0.15 GB for a network file of 5000 nodes is about 6 bytes a
// cell, 0.20 GB for the script about 8.
TEST(LoadingMemory, LoadersRefuseWhatTheAddressSpaceLimitCannotHold) {
  if (kAddressSanitizerBuild) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  if (const std::string outer = OuterAddressSpaceLimit(); !outer.empty()) GTEST_SKIP() << outer;
  const TempDir dir;
  const struct {
    const char* what;
    std::string path;
    bool script;
    std::string message;
  } cases[] = {
      {"a network file of 32765 nodes", AllLinkedNetworkFile(dir, "32765.ntw", 32765), false,
       "not enough memory for 32765 nodes (needs about 6.5 GB)"},
      {"a network file of 5000 nodes", AllLinkedNetworkFile(dir, "5000.ntw", 5000), false,
       "not enough memory for 5000 nodes (needs about 0.15 GB)"},
      {"a script of 5000 lines through one station", dir.Write("hub.scr", OneStationScript(5000)),
       true, "not enough memory for 5000 nodes (needs about 0.20 GB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.path.empty());
    const std::string failure = RunUnderMemoryLimit(size_t{48} << 20, [&]() -> std::string {
      auto file = File::Open(c.path, File::Mode::Read);
      if (!file) return "cannot open " + c.path;
      // As the program runs a load: with the handler that would end it set, but not active.
      std::set_new_handler([] { ::_exit(99); });
      // While this object lives no new-handler is set, so an allocation that fails throws instead
      // of ending the process with 99. It has to be made after the handler is set and before the
      // network is read.
      const ScopedLoadingAllocations loading;
      Network network;
      try {
        if (c.script) {
          ImportScript(*file, network);
        } else {
          network = ReadNetwork(*file);
        }
      } catch (const NotEnoughMemory& error) {
        if (error.what() != c.message) return std::string("refused with ") + error.what();
        // Matters for ImportScript, which is handed the caller's network. ReadNetwork returns its
        // result, so when it throws, the assignment has not happened and the network is still
        // empty.
        if (network.nodeCount != 0) return "the network was left half-built";
        return "";
      }
      return "accepted";
    });
    EXPECT_EQ(failure, "");
  }
}

TEST(LoadingMemory, AllocationFailureOutsideALoadStillGoesToTheHandler) {
  // Static because a new-handler is a plain function pointer, so the lambda can capture nothing.
  static bool called = false;
  std::set_new_handler([] {
    called = true;
    // operator new calls the handler and tries again until it succeeds or no handler is left.
    // Without this line the huge request below would loop forever.
    std::set_new_handler(nullptr);
  });
  {
    const ScopedLoadingAllocations loading;
    EXPECT_EQ(std::get_new_handler(), nullptr);
  }
  EXPECT_NE(std::get_new_handler(), nullptr) << "the program's handler is back after a load";
  if (!kAddressSanitizerBuild) {
    volatile size_t huge = size_t{1} << 60;
    EXPECT_THROW(::operator delete(::operator new(huge)), std::bad_alloc);
    EXPECT_TRUE(called);
  }
  // Needed when the block above is skipped: the handler would otherwise stay set for tests that
  // run later in this process.
  std::set_new_handler(nullptr);
}

// Units are decimal and values are rounded: 61,616 bytes give 62 kB and 156,000,000,000 give 160
// GB. A trailing zero counts as a digit, as in 0.10 GB, while 999 bytes are given in full.
TEST(LoadingMemory, SizesInMessagesHaveTwoSignificantDigits) {
  const struct {
    int64_t bytes;
    const char* text;
  } cases[] = {{4'294'705'156, "4.3 GB"}, {144'000'000, "0.14 GB"},    {100'800'000, "0.10 GB"},
               {12'340'000'000, "12 GB"}, {156'000'000'000, "160 GB"}, {55'000'000, "55 MB"},
               {61'616, "62 kB"},         {999, "999 bytes"},          {0, "0 bytes"}};
  for (const auto& c : cases) EXPECT_EQ(AboutBytes(c.bytes), c.text) << c.bytes;
}

// A folder that stands in for /proc and /sys/fs/cgroup.
class MemorySourcesTest : public ::testing::Test {
 protected:
  MemorySourcesTest() {
    sources_.meminfo = dir_.Write("meminfo",
                                  "MemTotal: 16000000 kB\nMemAvailable: 8000000 kB\n"
                                  "SwapTotal: 1000000 kB\nSwapFree: 1000000 kB\n");
    // Only the paths are set here; the tests write what they need behind them. The statm file
    // below is the real one of the running process.
    sources_.cgroupList = dir_.File("cgroup");
    sources_.cgroupRoot = dir_.File("sys");
    sources_.statm = "/proc/self/statm";
  }

  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir_.File(name)).parent_path());
    dir_.Write(name, text);
  }

  TempDir dir_;
  MemorySources sources_;
};

TEST_F(MemorySourcesTest, TheLeastOfMemoryAndEveryControlGroupAbove) {
  // MemAvailable and SwapFree from the constructor, 8,000,000 + 1,000,000, with each kB counted as
  // 1024 bytes.
  constexpr int64_t kSystem = int64_t{9'000'000} * 1024;  // free memory and swap
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    int64_t available;
  } cases[] = {
      {"no control group", {{"cgroup", "0::/\n"}}, kSystem},
      {"v2: its own group",
       {{"cgroup", "0::/a/b\n"},
        {"sys/a/b/memory.max", "3000\n"},
        {"sys/a/b/memory.current", "1000\n"}},
       2000},
      {"v2: a smaller limit above",
       {{"cgroup", "0::/a/b\n"},
        {"sys/a/b/memory.max", "3000\n"},
        {"sys/a/b/memory.current", "1000\n"},
        {"sys/a/memory.max", "1500\n"},
        {"sys/a/memory.current", "1200\n"}},
       300},
      {"v2: no limit",
       {{"cgroup", "0::/a\n"}, {"sys/a/memory.max", "max\n"}, {"sys/a/memory.current", "1000\n"}},
       kSystem},
      {"v2 beside v1",
       {{"cgroup", "4:memory:/\n0::/u\n"},
        {"sys/unified/u/memory.max", "5000\n"},
        {"sys/unified/u/memory.current", "1000\n"}},
       4000},
      {"v1: the memory controller's group",
       {{"cgroup", "5:cpu:/x\n4:memory,hugetlb:/m\n0::/\n"},
        {"sys/memory/m/memory.limit_in_bytes", "8000\n"},
        {"sys/memory/m/memory.usage_in_bytes", "6000\n"}},
       2000},
      {"v1: no limit (2^63 less a page)",
       {{"cgroup", "4:memory:/m\n"},
        {"sys/memory/m/memory.limit_in_bytes", "9223372036854771712\n"},
        {"sys/memory/m/memory.usage_in_bytes", "6000\n"}},
       kSystem},
      {"v1: a group of another namespace, the root's limit",
       {{"cgroup", "4:memory:/elsewhere/c\n"},
        {"sys/memory/memory.limit_in_bytes", "7000\n"},
        {"sys/memory/memory.usage_in_bytes", "2000\n"}},
       5000},
      {"a group over its limit",
       {{"cgroup", "0::/a\n"}, {"sys/a/memory.max", "1000\n"}, {"sys/a/memory.current", "1200\n"}},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Limits of the case before would otherwise still be found. The group list needs no removal,
    // since every case writes it anew.
    std::filesystem::remove_all(dir_.File("sys"));
    for (const auto& [name, text] : c.files) Write(name, text);
    // A limit set on the test run from outside may leave less than the case expects, so then only
    // the upper bound is checked.
    if (!OuterAddressSpaceLimit().empty()) {
      EXPECT_LE(AvailableMemory(sources_), c.available);
    } else {
      EXPECT_EQ(AvailableMemory(sources_), c.available);
    }
  }
  // Without a meminfo file and with the process in the root group, no source is left: the last
  // case's limit under sys/a is not on the path of the group 0::/.
  sources_.meminfo = dir_.File("nothing");
  Write("cgroup", "0::/\n");
  if (OuterAddressSpaceLimit().empty()) {
    EXPECT_EQ(AvailableMemory(sources_), std::nullopt);
  }
}

// What the address-space limit leaves beyond what the process holds.
TEST_F(MemorySourcesTest, TheAddressSpaceLimitCounts) {
  if (kAddressSanitizerBuild) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  if (const std::string outer = OuterAddressSpaceLimit(); !outer.empty()) GTEST_SKIP() << outer;
  Write("cgroup", "0::/\n");
  const std::string failure = RunUnderMemoryLimit(size_t{100} << 20, [&]() -> std::string {
    const std::optional<int64_t> available = AvailableMemory(sources_);
    if (!available) return "nothing said";
    // The files alone would give 9,216,000,000 bytes, so a figure in this range can only come from
    // the limit. The 10 MiB of slack allow for memory the process takes before it measures.
    if (*available > (int64_t{100} << 20) || *available < (int64_t{90} << 20)) {
      return "available " + std::to_string(*available);
    }
    return "";
  });
  EXPECT_EQ(failure, "");
}

}  // namespace
