// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/network_comparison.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

#include "analysis/ordered_rows.h"
#include "analysis/station_search.h"
#include "network/network.h"

namespace {

// A station present in both networks: its index in each StationList.
struct SharedStation {
  int before = 0;
  int after = 0;
};

// The stations of `before` that `after` has too, found by name through after's station index,
// but those the options avoid.
std::vector<SharedStation> SharedStations(const Network& beforeNetwork, const StationList& before,
                                          const Network& after, const StationList& afterStations,
                                          const RouteOptions& options) {
  std::vector<SharedStation> shared;
  for (int k = 0; k < before.size(); ++k) {
    // Find gives a node of the new network, not a list position, so StationOf has to translate it
    // before it is stored. The avoidance test below uses the old network's node numbers instead.
    const int16_t node = after.stations().Find(before.names[static_cast<size_t>(k)]);
    if (node < 0) continue;
    if (AvoidsStation(beforeNetwork, options, before.firstNode[static_cast<size_t>(k)])) continue;
    shared.push_back({k, StationOf(afterStations, node)});
  }
  return shared;
}

// The options in one network; none where none are given.
struct Rules {
  Rules(const Network& network, const RouteOptions& options)
      : given(!options.empty()), rules(given ? ResolveRules(network, options) : SearchRules()) {}
  // The pointer leads into this object, which must therefore outlive every search built from it.
  const SearchRules* get() const { return given ? &rules : nullptr; }
  // Must stay declared before rules: members are initialised in declaration order, and the
  // initialiser of rules reads it.
  bool given;
  SearchRules rules;
};

// CompareRow reads both searches together, so both must have run from the same shared station
// before it is called.
struct Searches {
  StationSearch before;
  StationSearch after;
};

struct RowChanges {
  std::vector<TimeChange> changes;
  ComparisonSummary summary;
};

// Replaces whatever an earlier row left in out. With times 30 and 25 a pair counts as faster and
// adds -5 to changeSum; with 30 and kUnreached it counts as lost and adds nothing.
void CompareRow(const Searches& searches, const std::vector<SharedStation>& shared, int row,
                RowChanges& out) {
  out.changes.clear();
  out.summary = {};
  const int from = shared[static_cast<size_t>(row)].before;
  for (size_t k = 0; k < shared.size(); ++k) {
    if (static_cast<int>(k) == row) continue;
    const int32_t oldTime = searches.before.times()[static_cast<size_t>(shared[k].before)];
    const int32_t newTime = searches.after.times()[static_cast<size_t>(shared[k].after)];
    ComparisonSummary& summary = out.summary;
    ++summary.compared;
    if (oldTime >= 0 && newTime >= 0) {
      ++summary.bothReached;
      summary.changeSum += newTime - oldTime;
    }
    // This also drops pairs without a route in either network. They and the unchanged pairs are
    // already in compared, so the four kinds below need not add up to it.
    if (oldTime == newTime) continue;
    const TimeChange change{from, shared[k].before, oldTime, newTime};
    if (change.lost()) {
      ++summary.lost;
    } else if (change.gained()) {
      ++summary.gained;
    } else if (newTime > oldTime) {
      ++summary.slower;
    } else {
      ++summary.faster;
    }
    out.changes.push_back(change);
  }
}

// Sums field by field, so a new field of ComparisonSummary needs a line here to reach the total.
void Add(ComparisonSummary& total, const ComparisonSummary& part) {
  total.compared += part.compared;
  total.slower += part.slower;
  total.faster += part.faster;
  total.lost += part.lost;
  total.gained += part.gained;
  total.bothReached += part.bothReached;
  total.changeSum += part.changeSum;
}

// Lost, then gained, then the rest by the size of the change.
auto SortKey(const TimeChange& change) {
  const int kind = change.lost() ? 0 : change.gained() ? 1 : 2;
  // A lost or gained pair has a negative marker for one time, so a difference would mean nothing
  // and its size is 0. The size is negated below to put large changes first: -30 and +12 give -30
  // and -12, and -30 sorts ahead. Ending with both stations leaves no two equal keys, so the
  // sorted order is fully determined.
  const int32_t size = kind == 2 ? std::abs(change.newTime - change.oldTime) : 0;
  return std::tuple(kind, -size, change.from, change.to);
}

}  // namespace

std::optional<double> ComparisonSummary::meanChange() const {
  if (bothReached == 0) return std::nullopt;
  return static_cast<double>(changeSum) / static_cast<double>(bothReached);
}

// Each row is one shared station: both networks are searched from it, then its times to the other
// shared stations are compared. The rules and station lists are built once beforehand and only
// read by the rows.
Comparison CompareNetworks(const Network& before, const Network& after, const RouteOptions& options,
                           int threads, ProgressSink progress, const ThreadShortageSink& shortage) {
  Comparison result;
  result.stations = ListStations(before);
  const StationList afterStations = ListStations(after);
  const std::vector<SharedStation> shared =
      SharedStations(before, result.stations, after, afterStations, options);
  const Rules beforeRules(before, options);
  const Rules afterRules(after, options);
  ComputeRowsInOrder<RowChanges>(
      static_cast<int>(shared.size()), threads,
      [&] {
        return Searches{StationSearch(beforeRules.get()), StationSearch(afterRules.get())};
      },
      [&](Searches& searches, int row, RowChanges& out) {
        searches.before.Search(before, result.stations, shared[static_cast<size_t>(row)].before);
        searches.after.Search(after, afterStations, shared[static_cast<size_t>(row)].after);
        CompareRow(searches, shared, row, out);
      },
      [&](int row, const RowChanges& rowChanges) {
        // Appends to the shared result without a lock, so it depends on ComputeRowsInOrder running
        // this callback for one row at a time. The progress count of row + 1 likewise depends on
        // rows arriving in order.
        result.changes.insert(result.changes.end(), rowChanges.changes.begin(),
                              rowChanges.changes.end());
        Add(result.summary, rowChanges.summary);
        if (progress) progress(row + 1, static_cast<int>(shared.size()));
      },
      shortage);
  std::sort(result.changes.begin(), result.changes.end(),
            [](const TimeChange& a, const TimeChange& b) { return SortKey(a) < SortKey(b); });
  return result;
}
