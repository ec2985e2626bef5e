// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "files/network_file.h"

// Gives the benchmarks their temporary files and runs other programs to measure them. A file that
// cannot be opened ends the whole program, so callers get a usable file or none at all, while a
// child program that fails is reported in the returned values. The child inherits this
// environment.
extern char** environ;

namespace {

// One folder per benchmark program: two programs run side by side (by one user or by two
// under one uid) must not remove each other's files when the first ends.
std::string BenchFolder() {
  return "/tmp/linwerk-bench-" + std::to_string(::getuid()) + "-" + std::to_string(::getpid());
}

}  // namespace

// The result of mkdir is not looked at: a folder left by an earlier call is expected, and other
// failures show when the file is opened.
std::string BenchPath(const std::string& name) {
  const std::string folder = BenchFolder();
  ::mkdir(folder.c_str(), 0700);
  return folder + "/" + name;
}

void RemoveBenchFiles() {
  std::error_code ignored;
  // With an error code passed, a file system error is not thrown, so cleaning up does not change
  // how the program ends.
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

ChildRun Run(std::vector<std::string> arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // The pointers lead into the strings of `arguments`, which must stay unchanged until the spawn.
  // The first one names the program, so the list must not be empty.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Taken before the spawn, so the time includes starting the process.
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {};
  int status = 0;
  struct rusage usage {};
  // Unlike getrusage for all children, wait4 reports the usage of this child alone.
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {};
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  // Linux gives ru_maxrss in KiB, so 2048 becomes 2 MiB.
  return {elapsed.count(), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}
