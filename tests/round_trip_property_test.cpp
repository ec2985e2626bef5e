// SPDX-License-Identifier: GPL-3.0-or-later
// The round-trip property of the network file on inputs near valid files: for every byte string
// ReadNetwork accepts, saving the network and loading the saved bytes gives the same
// network, and saving that again gives the same bytes. The inputs are saved random networks,
// mutated the ways damaged files are damaged, all from fixed seeds.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "files/file.h"
#include "files/network_file.h"
#include "network/input_error.h"
#include "network/network.h"
#include "support/network_compare.h"
#include "support/random_network.h"

namespace {

// [SECTION] Bytes in memory as files

// A memory file holding `bytes`, opened afresh for reading from its start.
File FileHolding(const std::string& bytes) {
  const int fd = ::memfd_create("round-trip", MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  const bool written =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  std::optional<File> file = File::Open("/proc/self/fd/" + std::to_string(fd), File::Mode::Read);
  ::close(fd);
  if (!written || !file) throw std::runtime_error("cannot make a memory file");
  return std::move(*file);
}

Network Load(const std::string& bytes) {
  File file = FileHolding(bytes);
  return ReadNetwork(file);
}

std::string Save(const Network& network) {
  const int fd = ::memfd_create("round-trip-save", MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  {
    std::optional<File> file =
        File::Open("/proc/self/fd/" + std::to_string(fd), File::Mode::CreateWrite);
    if (!file) throw std::runtime_error("cannot open the memory file for writing");
    WriteNetwork(network, *file);
  }
  std::string bytes(static_cast<size_t>(::lseek(fd, 0, SEEK_END)), '\0');
  const bool read =
      ::pread(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  if (!read) throw std::runtime_error("cannot read back the saved bytes");
  return bytes;
}

// The size the layout gives: 4 + 8 N^2 + per node (name + 7) + per type (name + 5).
size_t CanonicalSize(const Network& network) {
  size_t size = 4 + size_t{8} * network.nodeCount * network.nodeCount;
  for (int i = 0; i < network.nodeCount; ++i) size += network.nodeNames[i].size() + 7;
  for (int k = 0; k < network.typeCount; ++k) size += network.typeNames[k].size() + 5;
  return size;
}

// [SECTION] Mutations

// Draws from the raw output of mt19937, whose sequence the standard fixes.
class Draw {
 public:
  explicit Draw(uint32_t seed) : engine_(seed) {}
  // Uniform in [0, bound); 0 when bound is 0.
  size_t Below(size_t bound) { return bound == 0 ? 0 : engine_() % bound; }
  char Byte() { return static_cast<char>(engine_() & 0xFF); }

 private:
  std::mt19937 engine_;
};

// Values that sit on the limits of counts, lengths and times.
constexpr std::array<uint16_t, 12> kInterestingWords = {
    0, 1, 2, 99, 100, 101, 0x7FFD, 0x7FFE, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};

struct Mutation {
  const char* name;
  std::function<void(std::string&, Draw&)> apply;
};

const Mutation kMutations[] = {
    {"flip a bit",
     [](std::string& b, Draw& d) {
       if (!b.empty()) b[d.Below(b.size())] ^= static_cast<char>(1 << d.Below(8));
     }},
    {"overwrite a byte",
     [](std::string& b, Draw& d) {
       if (!b.empty()) b[d.Below(b.size())] = d.Byte();
     }},
    {"overwrite a word with a limit value",
     [](std::string& b, Draw& d) {
       if (b.size() < 2) return;
       const size_t at = d.Below(b.size() / 2) * 2;  // words sit at even offsets
       const uint16_t value = kInterestingWords[d.Below(kInterestingWords.size())];
       b[at] = static_cast<char>(value & 0xFF);
       b[at + 1] = static_cast<char>(value >> 8);
     }},
    {"truncate", [](std::string& b, Draw& d) { b.resize(d.Below(b.size() + 1)); }},
    {"append bytes",
     [](std::string& b, Draw& d) {
       for (size_t n = 1 + d.Below(16); n > 0; --n) b += d.Byte();
     }},
    {"insert bytes",
     [](std::string& b, Draw& d) {
       std::string inserted;
       for (size_t n = 1 + d.Below(8); n > 0; --n) inserted += d.Byte();
       b.insert(d.Below(b.size() + 1), inserted);
     }},
    {"delete a range",
     [](std::string& b, Draw& d) {
       const size_t at = d.Below(b.size() + 1);
       b.erase(at, 1 + d.Below(16));
     }},
    {"copy a range over another",
     [](std::string& b, Draw& d) {
       const size_t from = d.Below(b.size());
       const size_t to = d.Below(b.size());
       const size_t length = std::min({1 + d.Below(24), b.size() - from, b.size() - to});
       b.replace(to, length, b.substr(from, length));
     }},
};

// [SECTION] The property

// Saved random networks: sizes from none to a few dozen nodes, with and without types, negative
// and zero times, shared station names, accented names and stray type indexes.
std::vector<std::string> BaseFiles() {
  std::vector<std::string> files;
  for (uint32_t seed = 0; seed < 24; ++seed) {
    RandomNetworkOptions options = AwkwardNetworkOptions(static_cast<int>(seed % 9) * 3);
    options.minTime = -32768;
    options.maxTime = 32767;
    options.typeCount = static_cast<int>(seed % 4);
    files.push_back(Save(RandomNetwork(1000 + seed, options)));
  }
  return files;
}

TEST(RoundTripProperty, AcceptedNearValidFilesSaveAndLoadBackUnchanged) {
  const std::vector<std::string> bases = BaseFiles();
  Draw draw(20240607);
  int accepted = 0;
  int refused = 0;
  constexpr int kTrials = 1200;
  for (int trial = 0; trial < kTrials; ++trial) {
    std::string bytes = bases[draw.Below(bases.size())];
    std::string applied;
    for (size_t n = 1 + draw.Below(3); n > 0; --n) {
      const Mutation& mutation = kMutations[draw.Below(std::size(kMutations))];
      mutation.apply(bytes, draw);
      applied += std::string(mutation.name) + "; ";
    }
    SCOPED_TRACE("trial " + std::to_string(trial) + ": " + applied);

    std::optional<Network> loaded;
    try {
      loaded.emplace(Load(bytes));
    } catch (const InputError& error) {
      EXPECT_FALSE(error.message().empty());
      EXPECT_EQ(error.where().rfind("byte ", 0), 0u) << error.where();
      ++refused;
      continue;
    }
    ++accepted;
    const std::string saved = Save(*loaded);
    EXPECT_EQ(saved.size(), CanonicalSize(*loaded));
    const Network reloaded = Load(saved);
    ASSERT_TRUE(SameNetwork(*loaded, reloaded));
    ASSERT_EQ(Save(reloaded), saved) << "saving again gives other bytes";
  }
  // The mutations must reach both sides of the reader, or the property says little.
  EXPECT_GT(accepted, kTrials / 10) << "refused " << refused;
  EXPECT_GT(refused, kTrials / 10) << "accepted " << accepted;
}

}  // namespace
