// SPDX-License-Identifier: GPL-3.0-or-later
#include "timetable/journey_table.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <numeric>
#include <thread>

#include "timetable/profile_scan.h"

// Builds the table of journey statistics between stations and reads single values from it.
// TimetableJourneys lets its threads draw targets from a shared counter; each thread runs its own
// ProfileScan for a target, and SummarizeJourneys condenses the times from every origin into one
// entry. Value then picks a statistic, which means something only for pairs that Always holds for.
int32_t JourneyTable::Value(int32_t origin, int32_t destination, JourneyStatistic statistic) const {
  const PairJourneys& pair = at(origin, destination);
  switch (statistic) {
    case JourneyStatistic::Mean:
      return static_cast<int32_t>(std::llround(pair.mean));
    case JourneyStatistic::Median:
      return pair.median;
    case JourneyStatistic::Min:
      return pair.min;
    case JourneyStatistic::P90:
      return pair.p90;
  }
  return pair.median;
}

PairJourneys SummarizeJourneys(std::vector<int32_t>& times) {
  PairJourneys pair;
  pair.reached = static_cast<int32_t>(
      std::count_if(times.begin(), times.end(), [](int32_t t) { return t >= 0; }));
  // One departure that fails to arrive leaves the statistics at zero, with just the count set. The
  // test for no times also guards the division and front() below.
  if (pair.reached != static_cast<int32_t>(times.size()) || times.empty()) return pair;
  std::sort(times.begin(), times.end());
  const size_t n = times.size();
  pair.mean = static_cast<double>(std::accumulate(times.begin(), times.end(), int64_t{0})) /
              static_cast<double>(n);
  pair.median = times[(n - 1) / 2];
  pair.min = times.front();
  // The nearest rank is nine tenths of n rounded up, less one for the index: 10 times give index
  // 8, 12 give index 10.
  pair.p90 = times[(9 * n + 9) / 10 - 1];
  return pair;
}

JourneyTable TimetableJourneys(const JourneyModel& model, const std::vector<int32_t>& departures,
                               int threads, const JourneyProgress& progress) {
  JourneyTable table(model.stationCount, static_cast<int32_t>(departures.size()));
  std::atomic<int32_t> next{0};
  std::mutex reporting;
  int done = 0;
  const auto work = [&] {
    ProfileScan scan;
    std::vector<int32_t> times(departures.size());
    for (int32_t target = next++; target < model.stationCount; target = next++) {
      scan.Run(model, target, departures);
      for (int32_t origin = 0; origin < model.stationCount; ++origin) {
        for (size_t k = 0; k < departures.size(); ++k) times[k] = scan.journey(origin, k);
        // Threads hold different targets, so they write different entries and need no lock. The
        // summary may sort `times`, which is refilled for the next origin.
        table.at(origin, target) = SummarizeJourneys(times);
      }
      const std::lock_guard lock(reporting);
      ++done;
      if (progress) progress(done, model.stationCount);
    }
  };
  std::vector<std::thread> pool;
  // Counting starts at 1 because the calling thread works too.
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
  return table;
}
