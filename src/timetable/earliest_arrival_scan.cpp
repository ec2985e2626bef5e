// SPDX-License-Identifier: GPL-3.0-or-later
#include "timetable/earliest_arrival_scan.h"

#include <algorithm>

// Finds the earliest arrivals from one origin in a single pass over the connections in order of
// departure. Run seeds the arrival and boarding times from the start lists, then takes the rides
// one by one. Where the traveller can be on a ride and leave it, Exit lowers both arrays, and
// later rides are tested against the lowered boarding times.
void EarliestArrivalScan::Exit(const JourneyModel& model, int32_t gtfsStation, int32_t time) {
  const auto g = static_cast<size_t>(gtfsStation);
  for (const JourneyModel::Offset& to : model.arriveAfterExit[g]) {
    int32_t& arrival = arrival_[static_cast<size_t>(to.at)];
    arrival = std::min(arrival, time + to.seconds);
  }
  for (const JourneyModel::Offset& to : model.boardAfterExit[g]) {
    int32_t& ready = ready_[static_cast<size_t>(to.at)];
    ready = std::min(ready, time + to.seconds);
  }
}

void EarliestArrivalScan::Run(const JourneyModel& model, int32_t origin, int32_t departure) {
  arrival_.assign(static_cast<size_t>(model.stationCount), JourneyModel::kNever);
  ready_.assign(model.stationOf.size(), JourneyModel::kNever);
  onTrip_.assign(static_cast<size_t>(model.tripCount), 0);
  const auto o = static_cast<size_t>(origin);
  arrival_[o] = departure;
  for (const JourneyModel::Offset& to : model.arriveAtStart[o]) {
    // Plain assignment will do: the walk list names a station at most once and leaves out the
    // origin.
    arrival_[static_cast<size_t>(to.at)] = departure + to.seconds;
  }
  for (const JourneyModel::Offset& to : model.boardAtStart[o]) {
    int32_t& ready = ready_[static_cast<size_t>(to.at)];
    ready = std::min(ready, departure + to.seconds);
  }
  const auto first = std::partition_point(
      model.connections.begin(), model.connections.end(),
      [&](const JourneyModel::Connection& c) { return c.departure < departure; });
  for (auto c = first; c != model.connections.end(); ++c) {
    // Once set, the flag holds for the trip's later rides, so staying aboard needs neither pickup
    // nor another look at ready_.
    uint8_t& on = onTrip_[static_cast<size_t>(c->trip)];
    if (on == 0) {
      if ((c->access & StopTimes::noPickup) != 0 ||
          ready_[static_cast<size_t>(c->from)] > c->departure) {
        continue;
      }
      on = 1;
    }
    if ((c->access & StopTimes::noDropOff) == 0) Exit(model, c->to, c->arrival);
  }
}
