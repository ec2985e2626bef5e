// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "timetable/journey_model.h"

// The earliest arrival at every station for a traveller who is at one station at one moment:
// one pass over the connections from that moment on. Keeps its storage between searches; one
// per thread.
class EarliestArrivalScan {
 public:
  // Afterwards arrival(s) is the earliest arrival at station s, JourneyModel::kNever where
  // none, the departure itself at the origin.
  void Run(const JourneyModel& model, int32_t origin, int32_t departure);

  int32_t arrival(int32_t station) const { return arrival_[static_cast<size_t>(station)]; }

 private:
  void Exit(const JourneyModel& model, int32_t gtfsStation, int32_t time);

  std::vector<int32_t> arrival_;  // per station
  std::vector<int32_t> ready_;    // per GTFS station: the earliest moment one may board there
  std::vector<uint8_t> onTrip_;   // per trip
};
