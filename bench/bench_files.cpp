// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "files/network_file.h"

namespace {

std::string BenchFolder() {
  return "/tmp/linwerk-bench-" + std::to_string(::getuid());
}

}  // namespace

std::string BenchPath(const std::string& name) {
  const std::string folder = BenchFolder();
  ::mkdir(folder.c_str(), 0700);
  return folder + "/" + name;
}

void RemoveBenchFiles() {
  std::error_code ignored;
  std::filesystem::remove_all(BenchFolder(), ignored);
}

File OpenOrDie(const std::string& path, File::Mode mode) {
  std::optional<File> file = File::Open(path, mode);
  if (!file) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    std::exit(1);
  }
  return std::move(*file);
}

void SaveNetwork(const Network& network, const std::string& path) {
  File file = OpenOrDie(path, File::Mode::CreateWrite);
  WriteNetwork(network, file);
}

void WriteText(const std::string& text, const std::string& path) {
  File file = OpenOrDie(path, File::Mode::CreateWrite);
  if (!file.Write(text.data(), text.size())) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

int64_t FileSize(const std::string& path) {
  return OpenOrDie(path, File::Mode::Read).Size();
}
