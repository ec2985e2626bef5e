// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/network_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/cli_failure.h"
#include "files/file.h"
#include "files/network_loading.h"

namespace {

constexpr const char* kStandardInput = "-";

File OpenStandardInput() {
  // Typed in, the input would otherwise look like a program that hangs.
  if (::isatty(STDIN_FILENO) == 1) {
    std::fprintf(stderr, "linwerk-cli: reading from standard input (end it with Ctrl-D)\n");
  }
  std::optional<File> file = File::StandardInput();
  if (!file) {
    throw CliFailure(ExitStatus::BadFile,
                     std::string("cannot read standard input: ") + std::strerror(errno));
  }
  return std::move(*file);
}

// A pipe may be read: it waits for its writer, and says so where someone watches.
void TellOfPipe(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_fifo(path, ignored) && ::isatty(STDERR_FILENO) == 1) {
    std::fprintf(stderr, "linwerk-cli: reading from the pipe %s\n", path.c_str());
  }
}

// Runs `load`; a failure names the path and keeps the reason.
template <typename Load>
Network LoadOrFail(const std::string& path, Load load) {
  try {
    return load();
  } catch (const LoadError& error) {
    if (error.step() == LoadError::Step::Read) {
      throw CliFailure(ExitStatus::BadFile, path + ": " + error.what());
    }
    if (error.code() == std::errc::is_a_directory) {
      throw CliFailure(ExitStatus::BadFile, "cannot read " + path + ": it is a folder");
    }
    throw CliFailure(ExitStatus::BadFile, "cannot open " + path + ": " + error.what());
  }
}

// What the input at a path is read as.
enum class InputKind { NetworkFile, Script };

// The network at `path`, or on the standard input for "-", read as `kind`.
Network ReadInputOrFail(const std::string& path, InputKind kind) {
  const bool script = kind == InputKind::Script;
  if (path == kStandardInput) {
    File input = OpenStandardInput();
    return LoadOrFail(path, [&] { return ReadNetworkFrom(input, script); });
  }
  TellOfPipe(path);
  return LoadOrFail(path, [&] { return script ? ImportScriptFile(path) : LoadNetworkFile(path); });
}

}  // namespace

Network LoadNetworkOrFail(const std::string& path) {
  return ReadInputOrFail(path, InputKind::NetworkFile);
}

Network ImportScriptOrFail(const std::string& path) {
  return ReadInputOrFail(path, InputKind::Script);
}
