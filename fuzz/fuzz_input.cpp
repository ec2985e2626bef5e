// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "files/network_file.h"
#include "network/network.h"

namespace {

// Opening this path makes a new open file description with its own offset, so a File made from it
// can be closed while `fd` stays usable.
std::string ProcPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// write may take fewer bytes than asked, so the loop goes on from `done`. Empty input makes no
// call at all; a result of zero or below aborts the run.
void WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    Check(put > 0, "cannot write the fuzz input");
    done += static_cast<size_t>(put);
  }
}

// One memory file for the whole run, emptied before every use.
int MemoryFile() {
  static const int fd = ::memfd_create("linwerk-fuzz", MFD_CLOEXEC);
  Check(fd >= 0, "memfd_create failed");
  return fd;
}

// Kept apart from MemoryFile so that a save cannot overwrite the input of a File that is still
// open, as when CheckRoundTrip saves the reloaded network.
int SaveTarget() {
  static const int fd = ::memfd_create("linwerk-fuzz-save", MFD_CLOEXEC);
  Check(fd >= 0, "memfd_create failed");
  return fd;
}

}  // namespace

void Check(bool condition, std::string_view what) {
  if (condition) return;
  // A string_view need not end in a null byte, so the precision tells fprintf where to stop.
  std::fprintf(stderr, "check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// Each call refills the same memory file, so a File from an earlier call must not be read any more
// once the next one is made.
File FileHolding(std::string_view bytes) {
  const int fd = MemoryFile();
  Check(::ftruncate(fd, 0) == 0, "ftruncate failed");
  // Truncating does not move the offset. Without the seek, a 3-byte input after a 10-byte one
  // would land at offset 10, behind ten zero bytes.
  Check(::lseek(fd, 0, SEEK_SET) == 0, "lseek failed");
  WriteAll(fd, bytes);
  // A fresh open of the memory file reads from its start, whatever the offset of `fd`.
  std::optional<File> file = File::Open(ProcPath(fd), File::Mode::Read);
  Check(file.has_value(), "cannot reopen the memory file");
  return std::move(*file);
}

std::optional<File> PipeHolding(std::string_view bytes) {
  int ends[2];
  Check(::pipe2(ends, O_CLOEXEC) == 0, "pipe2 failed");
  const int capacity = ::fcntl(ends[1], F_GETPIPE_SZ);
  // Nobody reads until this function has returned, so a write beyond the capacity would block for
  // good. Input of exactly the capacity still goes through.
  if (capacity < 0 || bytes.size() > static_cast<size_t>(capacity)) {
    ::close(ends[0]);
    ::close(ends[1]);
    return std::nullopt;
  }
  WriteAll(ends[1], bytes);
  // Opened while the writer still exists, so that the open does not wait for one.
  std::optional<File> file = File::Open(ProcPath(ends[0]), File::Mode::Read);
  ::close(ends[0]);
  ::close(ends[1]);
  Check(file.has_value(), "cannot reopen the pipe");
  return file;
}

std::string SavedBytes(const Network& network) {
  const int fd = SaveTarget();
  {
    // Nothing here empties the target, so the removal of a longer earlier save rests on opening
    // with CreateWrite. The block ends the File before the size is taken.
    std::optional<File> file = File::Open(ProcPath(fd), File::Mode::CreateWrite);
    Check(file.has_value(), "cannot open the save target");
    WriteNetwork(network, *file);
  }
  const off_t size = ::lseek(fd, 0, SEEK_END);
  Check(size >= 0, "lseek failed");
  std::string bytes(static_cast<size_t>(size), '\0');
  // pread takes its own offset, so it does not matter that the seek above left `fd` at the end. A
  // short read aborts too.
  Check(::pread(fd, bytes.data(), bytes.size(), 0) == size, "cannot read back the saved bytes");
  return bytes;
}

// The counts are compared first because the loops index both networks by the counts of `expected`.
std::string NetworkDifference(const Network& expected, const Network& actual) {
  if (expected.nodeCount != actual.nodeCount) return "node count";
  if (expected.typeCount != actual.typeCount) return "type count";
  for (int i = 0; i < expected.nodeCount; ++i) {
    if (expected.nodeNames[i] != actual.nodeNames[i]) return "name of node " + std::to_string(i);
    for (int j = 0; j < expected.nodeCount; ++j) {
      if (expected.linkTime[i][j] != actual.linkTime[i][j] ||
          expected.linkType[i][j] != actual.linkType[i][j]) {
        return "cell " + std::to_string(i) + "," + std::to_string(j);
      }
    }
  }
  for (int k = 0; k < expected.typeCount; ++k) {
    if (expected.typeNames[k] != actual.typeNames[k]) return "name of type " + std::to_string(k);
    if (expected.typeSpeed[k] != actual.typeSpeed[k]) return "speed of type " + std::to_string(k);
  }
  return {};
}

std::string BrokenInvariant(const Network& network) {
  const auto n = static_cast<size_t>(network.nodeCount);
  const auto m = static_cast<size_t>(network.typeCount);
  if (network.nodeCount < 0 || network.typeCount < 0) return "negative count";
  if (network.nodeNames.size() != n) return "node names against the node count";
  if (network.linkTime.size() != network.nodeCount ||
      network.linkType.size() != network.nodeCount) {
    return "matrix size against the node count";
  }
  // The search storage may be larger than the node count; the other arrays must match their count
  // exactly.
  if (network.searchDistance.size() < n || network.searchSettled.size() < n) {
    return "search storage smaller than the node count";
  }
  if (network.typeNames.size() != m || network.typeSpeed.size() != m) {
    return "type arrays against the type count";
  }
  return {};
}
