// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
