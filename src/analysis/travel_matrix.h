// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/ordered_rows.h"
#include "analysis/route_options.h"
#include "analysis/station_search.h"
#include "network/progress_sink.h"
#include "network/station_list.h"

class Network;

// The rows of a travel-time matrix: for each source station (an index into `stations`, which
// must be ListStations(network)) one search under `rules` (null: none), whose time to every
// station of the list (StationSearch::kUnreached where there is none) goes to
//   shape(row, times, out)   on the thread that searched, to turn the times into a row of type Row
//   emit(row, out)           on the calling thread, in row order, as soon as the row is done.
// The sources are shared out over `threads` threads; memory does not grow with the number of
// sources (see ComputeRowsInOrder). `progress` hears of every row emitted, `shortage` of threads
// the system refused.
template <typename Row, typename Shape, typename Emit>
void ComputeMatrixRows(const Network& network, const StationList& stations,
                       const std::vector<int>& sources, const SearchRules* rules, int threads,
                       Shape shape, Emit emit, ProgressSink progress = {},
                       const ThreadShortageSink& shortage = {}) {
  const int rows = static_cast<int>(sources.size());
  ComputeRowsInOrder<Row>(
      rows, threads, [rules] { return StationSearch(rules); },
      [&](StationSearch& search, int row, Row& out) {
        search.Search(network, stations, sources[static_cast<size_t>(row)]);
        shape(row, search.times(), out);
      },
      [&](int row, const Row& out) {
        emit(row, out);
        if (progress) progress(row + 1, rows);
      },
      shortage);
}
