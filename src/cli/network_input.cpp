#include "cli/network_input.h"

#include "cli/cli_failure.h"
#include "files/network_loading.h"

namespace {

// Runs `load`; a failure names the path and keeps the reason.
template <typename Load>
Network LoadOrFail(const std::string& path, Load load) {
  try {
    return load(path);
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

}  // namespace

Network LoadNetworkOrFail(const std::string& path) {
  return LoadOrFail(path, LoadNetworkFile);
}

Network ImportScriptOrFail(const std::string& path) {
  return LoadOrFail(path, ImportScriptFile);
}
