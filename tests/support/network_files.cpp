// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/network_files.h"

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
  if (!file->Close()) throw std::runtime_error("cannot write the test fixture " + path);
}

std::string NetworkFileBytes(const Network& network, const TempDir& dir) {
  const std::string path = dir.File(".expected");
  WriteNetworkFile(network, path);
  std::string bytes = ReadWholeFile(path);
  std::filesystem::remove(path);
  return bytes;
}

std::string LongLineScript(int stations) {
  std::string script = "*\r\nLong\r\nL\r\n";
  for (int s = 0; s < stations; ++s) {
    if (s > 0) script += "100\r\n";
    script += "S" + std::to_string(s) + "\r\n";
  }
  return script + "*\r\n*\r\n";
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
