// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "timetable/journey_model.h"

// The journey times to one station from every station, for each of a list of departure times:
// one pass over the connections, latest first, that keeps per GTFS station the soonest arrival
// at the target for boarding there at or after each moment. The same answers as an
// EarliestArrivalScan from every origin at every departure, in one pass per target. Keeps its
// storage between searches; one per thread.
class ProfileScan {
 public:
  static constexpr int32_t kUnreached = -1;

  // `departures` ascending, none before the first connection that counts.
  void Run(const JourneyModel& model, int32_t target, const std::vector<int32_t>& departures);

  // Seconds from leaving `origin` at departures[k] to arriving at the target, or kUnreached;
  // 0 from the target itself.
  int32_t journey(int32_t origin, size_t k) const {
    return journeys_[static_cast<size_t>(origin) * departureCount_ + k];
  }

 private:
  struct Entry {
    int32_t departure;
    int32_t arrival;  // at the target
  };

  // The soonest arrival at the target for boarding at GTFS station g at `time` or later.
  int32_t Soonest(int32_t g, int32_t time) const;
  int32_t Exit(const JourneyModel& model, int32_t target, int32_t g, int32_t time) const;
  void Insert(int32_t g, int32_t departure, int32_t arrival);
  void Sample(const JourneyModel& model, int32_t target, const std::vector<int32_t>& departures);

  std::vector<std::vector<Entry>> profiles_;  // per GTFS station, latest departure first
  std::vector<int32_t> tripArrival_;          // per trip: the soonest arrival staying on it
  std::vector<int32_t> journeys_;
  std::vector<int32_t> soonest_;
  size_t departureCount_ = 0;
};
