// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the whole GTFS import from a zip. An input that begins with "PK" is taken as the zip
// itself; any other is split at the byte 0x1E into the tables stops.txt, routes.txt, trips.txt,
// stop_times.txt, transfers.txt, calendar.txt, calendar_dates.txt and agency.txt (a missing
// part is a missing table), which are zipped first, so that the fuzzer reaches the import's
// rules and not only the zip's checksums. A refused feed must say where; an imported network
// must be consistent, hold only names the network file can store, and save.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/gtfs_feed.h"
#include "files/gtfs_import.h"
#include "fuzz_input.h"
#include "network/input_error.h"
#include "network/network.h"
#include "support/gtfs_feeds.h"

namespace {

constexpr const char* kTables[] = {"stops.txt",          "routes.txt",    "trips.txt",
                                   "stop_times.txt",     "transfers.txt", "calendar.txt",
                                   "calendar_dates.txt", "agency.txt"};

std::string ZipOf(std::string_view bytes) {
  FeedTables tables;
  size_t start = 0;
  for (const char* name : kTables) {
    if (start > bytes.size()) break;
    const size_t end = std::min(bytes.find('\x1E', start), bytes.size());
    tables[name] = std::string(bytes.substr(start, end - start));
    start = end + 1;
  }
  return FeedZipBytes(tables, "", ZipMethod::Store);
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name.size() <= 99 && name.find('\0') == std::string::npos;
}

void CheckImported(const GtfsImport& imported, const GtfsOptions& options) {
  const Network& network = imported.network;
  const std::string broken = BrokenInvariant(network);
  Check(broken.empty(), "inconsistent network: " + broken);
  Check(network.typeCount >= 1 && network.typeNames.back() == "<Intersection>",
        "the last type is not the interchange type");
  Check(std::all_of(network.typeNames.begin(), network.typeNames.end(),
                    [](const std::string& name) { return name.size() <= 40; }),
        "a label longer than 40 characters");
  Check(imported.summary.nodes == network.nodeCount, "the summary counts other nodes");
  for (int i = 0; i < network.nodeCount; ++i) {
    Check(IsPlainName(network.nodeNames[i]), "a node name the network file cannot hold");
    for (int j = 0; j < network.nodeCount; ++j) {
      const int16_t time = network.linkTime[i][j];
      Check(time >= -1, "a link time below -1");
      Check(i != j || time == -1, "a link from a node to itself");
      Check(network.linkType[i][j] >= 0 && network.linkType[i][j] < network.typeCount,
            "a link type outside the types");
      const bool change = network.linkType[i][j] == network.typeCount - 1;
      Check(time < 0 || !change || time >= options.minChange, "a change below the least");
    }
  }
  SavedBytes(network);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  GtfsOptions options;
  options.routeTypes = GtfsOptions::AllRouteTypes();
  options.minChange = 30;
  try {
    const std::unique_ptr<GtfsFeed> feed =
        OpenGtfsZipBytes(bytes.starts_with("PK") ? std::string(bytes) : ZipOf(bytes));
    CheckImported(ImportGtfs(*feed, options), options);
  } catch (const InputError& error) {
    Check(!error.message().empty(), "a refusal without a message");
  }
  return 0;
}
