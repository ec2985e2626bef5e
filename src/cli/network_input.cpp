#include "cli/network_input.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "cli/cli_failure.h"
#include "files/file.h"
#include "files/network_loading.h"
#include "files/script_import.h"
#include "network/input_error.h"

namespace {

File OpenForReading(const std::string& path) {
  std::error_code ignored;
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
  return ReadFrom(path, [&](File& file) { return ReadNetworkAt(file, path); });
}
