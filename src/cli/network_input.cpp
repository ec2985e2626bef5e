#include "cli/network_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "cli/cli_failure.h"
#include "files/file.h"
#include "files/file_commands.h"
#include "files/script_import.h"
#include "network/input_error.h"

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

// "-" is the standard input. A pipe may be read: it waits for its writer, and says so where
// someone watches.
File OpenForReading(const std::string& path) {
  if (path == kStandardInput) return OpenStandardInput();
  std::error_code ignored;
  if (std::filesystem::is_fifo(path, ignored) && ::isatty(STDERR_FILENO) == 1) {
    std::fprintf(stderr, "linwerk-cli: reading from the pipe %s\n", path.c_str());
  }
  // A folder opens like a file but reads as nothing, which would pass for an empty network.
  if (std::filesystem::is_directory(path, ignored)) {
    throw CliFailure(ExitStatus::BadFile, "cannot read " + path + ": it is a folder");
  }
  std::optional<File> file = File::Open(path, File::Mode::Read);
  if (!file) {
    throw CliFailure(ExitStatus::BadFile, "cannot open " + path + ": " + std::strerror(errno));
  }
  return std::move(*file);
}

// Runs `read` on the opened file; a refusal names the path and keeps the reader's text.
template <typename Read>
Network ReadFrom(const std::string& path, Read read) {
  File file = OpenForReading(path);
  try {
    return read(file);
  } catch (const InputError& error) {
    throw CliFailure(ExitStatus::BadFile, path + ": " + error.what());
  } catch (const std::length_error& error) {
    throw CliFailure(ExitStatus::BadFile, path + ": " + error.what());
  }
}

}  // namespace

Network ImportScriptFile(const std::string& path) {
  return ReadFrom(path, [](File& file) {
    Network network;
    ImportScript(file, network);
    return network;
  });
}

Network LoadNetwork(const std::string& path) {
  if (IsScriptPath(path)) return ImportScriptFile(path);
  return ReadFrom(path, [](File& file) { return Network(file); });
}
