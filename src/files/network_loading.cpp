#include "files/network_loading.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>

#include "files/file.h"
#include "files/network_file.h"
#include "files/script_import.h"
#include "network/input_error.h"
#include "text/name_compare.h"

namespace {

File OpenForReading(const std::string& path) {
  std::error_code ignored;
  // A folder opens like a file but reads as nothing, which would pass for an empty network.
  if (std::filesystem::is_directory(path, ignored)) {
    throw LoadError(std::make_error_code(std::errc::is_a_directory));
  }
  std::optional<File> file = File::Open(path, File::Mode::Read);
  if (!file) throw LoadError(std::error_code(errno, std::generic_category()));
  return std::move(*file);
}

// Runs `read` on the opened file; a refusal keeps the reader's text.
template <typename Read>
Network ReadFrom(const std::string& path, Read read) {
  File file = OpenForReading(path);
  try {
    return read(file);
  } catch (const InputError& error) {
    throw LoadError(error.what());
  } catch (const std::length_error& error) {
    // More nodes or types than a network can hold.
    throw LoadError(error.what());
  }
}

}  // namespace

LoadError::LoadError(std::error_code code)
    : std::runtime_error(code.message()), step_(Step::Open), code_(code) {}

LoadError::LoadError(const std::string& reason) : std::runtime_error(reason), step_(Step::Read) {}

bool IsScriptPath(std::string_view path) {
  return path.size() >= 3 && NamesEqual(path.substr(path.size() - 3), "scr");
}

Network ImportScriptFile(const std::string& path) {
  return ReadFrom(path, [](File& file) {
    Network network;
    ImportScript(file, network);
    return network;
  });
}

Network LoadNetworkFile(const std::string& path) {
  if (IsScriptPath(path)) return ImportScriptFile(path);
  return ReadFrom(path, [](File& file) { return ReadNetwork(file); });
}
