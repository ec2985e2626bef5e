// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "network/progress_sink.h"

class Network;
class TextOutput;
struct StationList;
struct SearchRules;
struct RouteOptions;

// What `matrix` computes: the quickest times from every source station to every destination
// station (indexes into the StationList, in list order), in one format, on some threads.
struct MatrixRequest {
  std::vector<int> sources;
  std::vector<int> destinations;
  OutputFormat format = OutputFormat::Text;
  int threads = 1;
  const SearchRules* rules = nullptr;     // the route options; null without
  const RouteOptions* options = nullptr;  // as given, named by the JSON and table forms
};

// Writes the matrix row by row as the rows are done: one search per source station, the sources
// shared out over the threads, each row formatted on the thread that searched it. `progress`
// hears of every row written.
void WriteMatrix(const Network& network, const StationList& stations, const MatrixRequest& request,
                 TextOutput& out, ProgressSink progress = {});

// Writes a matrix of times already known in the same forms: stations by `names` (Windows-1252),
// rowTimes(source, times) filling one time per station, -1 where there is none.
void WriteTimesMatrix(const std::vector<std::string>& names, const MatrixRequest& request,
                      const std::function<void(int, std::vector<int32_t>&)>& rowTimes,
                      TextOutput& out);
