#include "cli/network_output.h"

#include <stdexcept>

#include "cli/cli_failure.h"
#include "files/safe_save.h"

void SaveNetworkFile(const Network& network, const std::string& path) {
  try {
    SafeSaveNetwork(network, path);
  } catch (const std::runtime_error& error) {
    throw CliFailure(ExitStatus::BadFile, "cannot write " + path + ": " + error.what());
  }
}
