// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/ordered_rows.h"
#include "analysis/route_options.h"
#include "network/progress_sink.h"
#include "network/station_list.h"

class Network;

// A pair of stations whose quickest time differs; stations are indexes into the old network's
// StationList, times kUnreached (negative) where there is no route.
struct TimeChange {
  int from = 0;
  int to = 0;
  int32_t oldTime = 0;
  int32_t newTime = 0;

  bool lost() const { return oldTime >= 0 && newTime < 0; }
  bool gained() const { return oldTime < 0 && newTime >= 0; }
};

struct ComparisonSummary {
  int64_t compared = 0;  // ordered pairs of two different stations present in both networks
  int64_t slower = 0;
  int64_t faster = 0;
  int64_t lost = 0;    // a route before, none after
  int64_t gained = 0;  // none before, a route after
  int64_t bothReached = 0;
  int64_t changeSum = 0;  // of new - old over the pairs with a route in both

  // The mean change over the pairs with a route in both networks (unchanged ones count as 0),
  // or nothing when there is no such pair.
  std::optional<double> meanChange() const;
};

struct Comparison {
  StationList stations;  // of the old network
  // Lost pairs first, then gained ones, then by the size of the change, largest first; equal
  // ones in list order of their start, then of their destination station.
  std::vector<TimeChange> changes;
  ComparisonSummary summary;
};

// Compares the quickest times between every two stations present in both networks (station
// names matched as everywhere, without regard to case), under `options` in each network, leaving
// out the stations they avoid: per station one search in each network, the stations shared out
// over `threads` threads. `progress` hears of every start station done, `shortage` of threads the
// system refused. Throws InputError when the options do not fit either network.
Comparison CompareNetworks(const Network& before, const Network& after, const RouteOptions& options,
                           int threads, ProgressSink progress = {},
                           const ThreadShortageSink& shortage = {});
