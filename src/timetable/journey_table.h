// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "timetable/journey_model.h"

// The timetable's journeys between two stations over the departures of a window.
struct PairJourneys {
  int32_t reached = 0;  // departures from which the destination is reached
  // Over the departures, where every one reaches it: seconds; the median and the 90th
  // percentile are values of the departures (the lower middle one; the nearest rank).
  double mean = 0;
  int32_t median = 0;
  int32_t min = 0;
  int32_t p90 = 0;
};

enum class JourneyStatistic { Mean, Median, Min, P90 };

// Per origin and destination station (both in plan order), the journeys of every departure.
class JourneyTable {
 public:
  JourneyTable() = default;
  JourneyTable(int32_t stationCount, int32_t departureCount)
      : stationCount_(stationCount),
        departureCount_(departureCount),
        pairs_(static_cast<size_t>(stationCount) * static_cast<size_t>(stationCount)) {}

  int32_t stationCount() const { return stationCount_; }
  int32_t departureCount() const { return departureCount_; }
  // Whether every departure reaches the destination.
  bool Always(int32_t origin, int32_t destination) const {
    return at(origin, destination).reached == departureCount_;
  }
  const PairJourneys& at(int32_t origin, int32_t destination) const {
    return pairs_[Index(origin, destination)];
  }
  PairJourneys& at(int32_t origin, int32_t destination) {
    return pairs_[Index(origin, destination)];
  }
  // The statistic in whole seconds (the mean rounded to the nearest).
  int32_t Value(int32_t origin, int32_t destination, JourneyStatistic statistic) const;

 private:
  size_t Index(int32_t origin, int32_t destination) const {
    return static_cast<size_t>(origin) * static_cast<size_t>(stationCount_) +
           static_cast<size_t>(destination);
  }

  int32_t stationCount_ = 0;
  int32_t departureCount_ = 0;
  std::vector<PairJourneys> pairs_;
};

// Called with the destinations done and their number, from one thread at a time.
using JourneyProgress = std::function<void(int done, int total)>;

// The journeys between all stations at each departure: one ProfileScan per destination, the
// destinations shared out over `threads` threads.
JourneyTable TimetableJourneys(const JourneyModel& model, const std::vector<int32_t>& departures,
                               int threads, const JourneyProgress& progress = {});

// The statistics of one pair's journey times, -1 where not reached.
PairJourneys SummarizeJourneys(std::vector<int32_t>& times);
