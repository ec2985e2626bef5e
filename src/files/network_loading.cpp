#include "files/network_loading.h"

#include "files/gtfs_import.h"
#include "files/script_import.h"
#include "network/name_compare.h"

namespace {

// The test of the Open command: the last three characters, in any case.
bool EndsInScr(const std::string& path) {
  return path.size() >= 3 && NamesEqual(std::string_view(path).substr(path.size() - 3), "scr");
}

}  // namespace

Network ReadNetworkAt(File& file, const std::string& path) {
  // libzip reads the zip by its path, from the end.
  if (IsGtfsZipPath(path)) return ImportGtfs(path, GtfsOptions()).network;
  if (EndsInScr(path)) {
    Network network;
    ImportScript(file, network);
    return network;
  }
  return Network(file);
}
