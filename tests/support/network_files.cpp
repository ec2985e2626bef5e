// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/network_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "files/file.h"
#include "files/network_file.h"

using namespace std::string_literals;

void WriteNetworkFile(const Network& network, const std::string& path) {
  std::optional<File> file = File::Open(path, File::Mode::CreateWrite);
  if (!file) throw std::runtime_error("cannot create the test fixture " + path);
  WriteNetwork(network, *file);
  // The result of Close is checked so that a failed save throws here and does not hand the test an
  // incomplete file.
  if (!file->Close()) throw std::runtime_error("cannot write the test fixture " + path);
}

std::string NetworkFileBytes(const Network& network, const TempDir& dir) {
  // The scratch name is fixed, so two calls on the same directory must not overlap.
  const std::string path = dir.File(".expected");
  WriteNetworkFile(network, path);
  std::string bytes = ReadWholeFile(path);
  std::filesystem::remove(path);
  return bytes;
}

std::string LongLineScript(int stations) {
  std::string script = "*\r\nLong\r\nL\r\n";
  for (int s = 0; s < stations; ++s) {
    // The time stands between two stations, so none precedes the first: 3 stations give S0, 100,
    // S1, 100, S2.
    if (s > 0) script += "100\r\n";
    script += "S" + std::to_string(s) + "\r\n";
  }
  return script + "*\r\n*\r\n";
}

std::string OneStationScript(int lines) {
  std::string script = "*\r\n";
  // Each line has a name of its own but the same single station, which makes one node per line,
  // all at Hub.
  for (int k = 0; k < lines; ++k) script += "L" + std::to_string(k) + "\r\nc\r\nHub\r\n*\r\n";
  return script + "*\r\n";
}

std::string AllLinkedNetworkFile(const TempDir& dir, std::string_view name, int nodes) {
  const std::string path = dir.Write(name, "");
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return "";
  // The size of one node's record: 8 bytes for each link cell, then 3 for the empty name and 4 for
  // the reserved words. With 2 nodes that is 23.
  const int64_t record = 8 * int64_t{nodes} + 7;
  // The count is stored in two bytes, low byte first: 300 becomes 0x2C, 0x01. A larger count than
  // 65535 does not fit.
  const unsigned char count[] = {static_cast<unsigned char>(nodes & 0xFF),
                                 static_cast<unsigned char>(nodes >> 8)};
  // The name of every node: the length word 1 and the NUL; the reserved words stay a hole.
  const unsigned char emptyName[] = {1, 0, 0};
  bool written = ::pwrite(fd, count, 2, 0) == 2;
  for (int i = 0; i < nodes && written; ++i) {
    // Skips the count, the records before this one and this one's own cells: for node 1 of 2 the
    // name goes to 2 + 23 + 16 = 41.
    written = ::pwrite(fd, emptyName, 3, 2 + i * record + 8 * int64_t{nodes}) == 3;
  }
  // The last name ends 4 bytes short of its record, so the file is extended to full length. The
  // parts never written read as zeros.
  written = written && ::ftruncate(fd, 2 + nodes * record) == 0;
  ::close(fd);
  return written ? path : "";
}

Network TwoNodeNetwork() {
  Network network;
  network.AppendNode("P (L)");
  network.AppendNode("Q (L)");
  network.SetLinkTime(0, 1, 120);
  network.SetLinkTime(1, 0, 120);
  network.AppendType("L", 100);
  return network;
}

// The closing s builds the string from the literal's whole length; without it the text would stop
// at the first zero byte.
const std::string kTwoNodeFile =
    "\x02\x00"
    "\xFF\xFF\x00\x00\x00\x00\x00\x00"
    "\x78\x00\x00\x00\x00\x00\x00\x00"
    "\x06\x00\x50\x20\x28\x4C\x29\x00"
    "\x00\x00\x00\x00"
    "\x78\x00\x00\x00\x00\x00\x00\x00"
    "\xFF\xFF\x00\x00\x00\x00\x00\x00"
    "\x06\x00\x51\x20\x28\x4C\x29\x00"
    "\x00\x00\x00\x00"
    "\x01\x00"
    "\x02\x00\x4C\x00"
    "\x64\x00"s;
