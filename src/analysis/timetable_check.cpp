// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/timetable_check.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int32_t kReachSeconds = 30 * 60;
// A share of the timetable's mean time, so this tolerance grows with the journey: 60 s on 600 s,
// 360 s on an hour.
constexpr double kCloseShare = 0.10;
constexpr double kCloseSeconds = 5 * 60;

struct PairError {
  int32_t from;
  int32_t to;
  int32_t network;
  double timetable;
  double error;  // seconds
};

// The lower middle value.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  // Four values give index 1 and five give index 2, so the result is always one of the values,
  // never an average of two.
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
  // This reorders the values, which is why they are taken by value: the caller's vector keeps its
  // order.
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

double Share(int64_t part, int64_t whole) {
  return whole == 0 ? 0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

// The median over the origins of the stations each reaches within 30 minutes.
void AddReach(const JourneyTable& timetable, const NetworkTimes& network,
              const std::vector<int32_t>& origins, CheckReport& report) {
  const int32_t n = timetable.stationCount();
  std::vector<double> byNetwork;
  std::vector<double> byTimetable;
  for (const int32_t o : origins) {
    int32_t reachedByNetwork = 0;
    int32_t reachedByTimetable = 0;
    for (int32_t t = 0; t < n; ++t) {
      if (t == o) continue;
      // Times lie in rows by origin: with n = 4, the pair from 2 to 1 is entry 9.
      const int32_t time = network.time[static_cast<size_t>(o * n + t)];
      // A negative time means no route and would otherwise pass the limit.
      if (time >= 0 && time <= kReachSeconds) ++reachedByNetwork;
      if (timetable.Always(o, t) && timetable.at(o, t).mean <= kReachSeconds) ++reachedByTimetable;
    }
    // An origin that reaches nothing still adds its 0, so it counts in the median.
    byNetwork.push_back(reachedByNetwork);
    byTimetable.push_back(reachedByTimetable);
  }
  // The cast loses nothing, as the lower middle value is itself one of the whole counts.
  report.reach30Network = static_cast<int32_t>(Median(byNetwork));
  report.reach30Timetable = static_cast<int32_t>(Median(byTimetable));
}

// Groups by name rather than by type index, so indices that share a name form one entry; the map
// also puts the entries in name order.
void AddByType(const std::vector<PairError>& errors, const NetworkTimes& network, int32_t n,
               CheckReport& report) {
  std::map<std::string, std::pair<int64_t, double>> byType;
  for (const PairError& e : errors) {
    const int32_t type = network.firstRideType[static_cast<size_t>(e.from * n + e.to)];
    // Pairs without a valid first ride type are left out, so the counts here can add up to less
    // than the pairs compared.
    if (type < 0 || static_cast<size_t>(type) >= network.typeNames.size()) continue;
    auto& [count, sum] = byType[network.typeNames[static_cast<size_t>(type)]];
    ++count;
    sum += e.error;
  }
  for (const auto& [name, entry] : byType) {
    // An entry exists only once a pair was added to it, so the count is at least 1.
    report.byType.push_back({name, entry.first, entry.second / static_cast<double>(entry.first)});
  }
}

// The pairs compared: those the network connects, with their error, and those it does not.
struct ComparedPairs {
  std::vector<PairError> errors;
  std::vector<WorstPair> unconnected;
};

// Compares the network's time of every pair from `origins` that the timetable always connects;
// counts the pairs and the shares within 10 % and 5 minutes and below the best departure.
ComparedPairs ComparePairs(const JourneyTable& timetable, const NetworkTimes& network,
                           const std::vector<int32_t>& origins, CheckReport& report) {
  const int32_t n = timetable.stationCount();
  ComparedPairs compared;
  int64_t within10 = 0;
  int64_t within5 = 0;
  int64_t faster = 0;
  for (const int32_t o : origins) {
    for (int32_t t = 0; t < n; ++t) {
      if (t == o || !timetable.Always(o, t)) continue;
      // Counted before the route is checked, so unconnected pairs lower the shares: with 10 pairs,
      // 2 of them unconnected and 6 close, the share is 60 %, not 75 %.
      ++report.pairs;
      const PairJourneys& pair = timetable.at(o, t);
      const int32_t time = network.time[static_cast<size_t>(o * n + t)];
      if (time < 0) {
        compared.unconnected.push_back({o, t, -1, pair.mean});
        continue;
      }
      // Positive where the network is slower than the timetable's mean. A time of 1290 s against a
      // mean of 1200 s is off by 90 s, which is within both the 120 s share and the 300 s limit.
      const double error = time - pair.mean;
      compared.errors.push_back({o, t, time, pair.mean, error});
      if (std::abs(error) <= kCloseShare * pair.mean) ++within10;
      if (std::abs(error) <= kCloseSeconds) ++within5;
      if (time < pair.min) ++faster;
    }
  }
  report.unconnected = static_cast<int64_t>(compared.unconnected.size());
  report.within10Percent = Share(within10, report.pairs);
  report.within5Minutes = Share(within5, report.pairs);
  report.fasterThanBestPercent = Share(faster, report.pairs);
  return compared;
}

// The median error in seconds and per cent, and the 90th percentile of the absolute error.
void AddErrorFigures(const std::vector<PairError>& errors, CheckReport& report) {
  std::vector<double> seconds;
  std::vector<double> percent;
  std::vector<double> absolute;
  for (const PairError& e : errors) {
    seconds.push_back(e.error);
    // A mean of 0 would make the division meaningless, so such a pair counts as 0 per cent.
    percent.push_back(e.timetable > 0 ? 100.0 * e.error / e.timetable : 0);
    absolute.push_back(std::abs(e.error));
  }
  report.medianErrorSeconds = Median(seconds);
  report.medianErrorPercent = Median(percent);
  std::sort(absolute.begin(), absolute.end());
  // The nearest rank, 0.9 times the count rounded up, less 1 for the index: 10 values take index
  // 8, 11 take index 9, and a single value takes index 0.
  report.p90AbsErrorSeconds = absolute.empty() ? 0 : absolute[(9 * absolute.size() + 9) / 10 - 1];
}

// Pairs without a route are the worst of all, then by absolute error.
void AddWorst(ComparedPairs& compared, CheckReport& report) {
  std::vector<PairError>& errors = compared.errors;
  // Sorts the caller's errors in place; being stable, it leaves pairs with equal errors in the
  // order ComparePairs found them.
  std::stable_sort(errors.begin(), errors.end(), [](const PairError& a, const PairError& b) {
    return std::abs(a.error) > std::abs(b.error);
  });
  report.worst = compared.unconnected;
  for (const PairError& e : errors) report.worst.push_back({e.from, e.to, e.network, e.timetable});
  // Cutting from the end drops the smallest errors first; if the unconnected pairs alone fill the
  // list, no pair with an error appears in it.
  if (report.worst.size() > kWorstPairs) report.worst.resize(kWorstPairs);
}

}  // namespace

CheckReport CheckTimes(const JourneyTable& timetable, const NetworkTimes& network,
                       const std::vector<int32_t>& origins) {
  CheckReport report;
  // Comes first because three of the later steps work on the errors it collects; AddWorst comes
  // last, as it reorders them.
  ComparedPairs compared = ComparePairs(timetable, network, origins, report);
  AddErrorFigures(compared.errors, report);
  AddReach(timetable, network, origins, report);
  AddByType(compared.errors, network, timetable.stationCount(), report);
  AddWorst(compared, report);
  return report;
}
