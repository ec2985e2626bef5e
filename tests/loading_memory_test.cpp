// SPDX-License-Identifier: GPL-3.0-or-later
// Networks too large for the memory there is: refused with what they would need, before or
// while they are read, and never by ending the process.

#include "files/loading_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <optional>
#include <string>

#include "files/file.h"
#include "files/network_file.h"
#include "files/script_import.h"
#include "network/network.h"
#include "support/memory_limit.h"
#include "support/network_files.h"
#include "support/temp_dir.h"

namespace {

TEST(LoadingMemory, RefusesWhatNeedsMoreThanIsAvailable) {
  const struct {
    int nodes;
    std::optional<int64_t> available;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {32765, int64_t{8} << 30, "not enough memory for 32765 nodes (needs about 8.6 GB)"},
      {32765, int64_t{9} << 30, nullptr},
      {5000, 50'000'000, "not enough memory for 5000 nodes (needs about 0.2 GB)"},
      {5000, 300'000'000, nullptr},
      {100, 1000, "not enough memory for 100 nodes (needs about 0.1 GB)"},
      {0, 1000, nullptr},
      {32765, std::nullopt, nullptr},  // the system does not say: the allocation decides
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nodes);
    try {
      CheckMemoryFor(c.nodes, NetworkBytes(c.nodes), NetworkBytes(c.nodes), c.available);
      EXPECT_EQ(c.message, nullptr) << "accepted";
    } catch (const NotEnoughMemory& error) {
      ASSERT_NE(c.message, nullptr) << error.what();
      EXPECT_EQ(error.message(), c.message);
      EXPECT_EQ(error.where(), "");
    }
  }
  // Every cell set: both matrices whole and a link per cell in the link index, plus the names.
  EXPECT_GE(NetworkBytes(32765), int64_t{8} * 32765 * 32765);
  EXPECT_LT(NetworkBytes(32765), int64_t{8} * 32765 * 32765 + (int64_t{16} << 20));
  ASSERT_TRUE(AvailableMemory().has_value()) << "this system says how much memory it has";
  EXPECT_GT(*AvailableMemory(), 0);
}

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
       "not enough memory for 5000 nodes (needs about 0.2 GB)"},
      {"a script of 5000 lines through one station", dir.Write("hub.scr", OneStationScript(5000)),
       true, "not enough memory for 5000 nodes (needs about 0.2 GB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.path.empty());
    const std::string failure = RunUnderMemoryLimit(size_t{48} << 20, [&]() -> std::string {
      auto file = File::Open(c.path, File::Mode::Read);
      if (!file) return "cannot open " + c.path;
      // As the program runs a load: with the handler that would end it set, but not active.
      std::set_new_handler([] { ::_exit(99); });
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
        if (network.nodeCount != 0) return "the network was left half-built";
        return "";
      }
      return "accepted";
    });
    EXPECT_EQ(failure, "");
  }
}

TEST(LoadingMemory, AllocationFailureOutsideALoadStillGoesToTheHandler) {
  static bool called = false;
  std::set_new_handler([] {
    called = true;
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
  std::set_new_handler(nullptr);
}

}  // namespace
