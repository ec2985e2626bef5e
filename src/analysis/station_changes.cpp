// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/station_changes.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

#include "network/network.h"
#include "network/station_list.h"
#include "route/station_times.h"

namespace {

// Per station of `after`'s list, the same station in `before`'s list, or -1.
std::vector<int> SharedStations(const Network& before, const StationList& beforeList,
                                const StationList& afterList) {
  // Find gives a node of `before`, which StationOf turns into an index of its list; stations that
  // `before` lacks keep the -1.
  std::vector<int> shared(afterList.names.size(), -1);
  for (size_t s = 0; s < afterList.names.size(); ++s) {
    const int node = before.stations().Find(afterList.names[s]);
    if (node >= 0) shared[s] = StationOf(beforeList, node);
  }
  return shared;
}

// Read by all workers at once and written by none. The networks are held by reference and must
// outlive the work.
struct Inputs {
  const Network& before;
  const Network& after;
  const StationList beforeList;
  const StationList afterList;
  const std::vector<int> shared;
};

// Positive means slower in `after`: pairs going from 600 to 540 s and from 300 to 330 s give (-60
// + 30) / 2 = -15.
double MeanChange(const Inputs& in, const StationTimes& old, const StationTimes& now, size_t s) {
  double sum = 0;
  int64_t pairs = 0;
  for (size_t t = 0; t < in.shared.size(); ++t) {
    if (t == s || in.shared[t] < 0) continue;
    const int32_t was = old.time(in.shared[t]);
    const int32_t is = now.time(static_cast<int>(t));
    if (was == StationTimes::kUnreached || is == StationTimes::kUnreached) continue;
    sum += is - was;
    ++pairs;
  }
  // NaN keeps a station without comparable pairs apart from one whose times did not change on
  // average.
  return pairs == 0 ? std::numeric_limits<double>::quiet_NaN() : sum / static_cast<double>(pairs);
}

}  // namespace

std::vector<double> MeanStationChanges(const Network& before, const Network& after, int threads) {
  const StationList beforeList = ListStations(before);
  const StationList afterList = ListStations(after);
  const Inputs in{before, after, beforeList, afterList,
                  SharedStations(before, beforeList, afterList)};
  std::vector<double> means(in.shared.size(), std::numeric_limits<double>::quiet_NaN());
  std::atomic<size_t> next{0};
  // Each worker writes only the entries of the stations it took.
  const auto work = [&] {
    StationTimes old;
    StationTimes now;
    // The atomic increment gives each index to exactly one worker, so `means` needs no lock.
    for (size_t s = next++; s < in.shared.size(); s = next++) {
      if (in.shared[s] < 0) continue;
      old.Search(before, in.beforeList, in.shared[s]);
      now.Search(after, in.afterList, static_cast<int>(s));
      means[s] = MeanChange(in, old, now, s);
    }
  };
  std::vector<std::thread> workers;
  // The calling thread is one of the workers, so the loop below starts count - 1: with 8 threads
  // asked and 3 stations, count is 3 and two are started.
  const int count = std::clamp(threads, 1, static_cast<int>(std::max<size_t>(1, means.size())));
  for (int i = 1; i < count; ++i) workers.emplace_back(work);
  work();
  // The workers refer to locals of this function, so all must end before it returns.
  for (std::thread& worker : workers) worker.join();
  return means;
}
