// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "timetable/timetable.h"

// A timetable as the journey searches read it: every ride between two consecutive stops of a
// trip, and per place what a traveller may do next and how long it takes.
struct JourneyModel {
  static constexpr int32_t kNever = std::numeric_limits<int32_t>::max();

  struct Connection {
    int32_t departure;
    int32_t arrival;
    int32_t from;  // GTFS station
    int32_t to;
    int32_t trip;
    uint8_t access;  // StopTimes::noPickup at `from`, StopTimes::noDropOff at `to`
  };
  // A place (a GTFS station or a station) and the seconds it takes to be there.
  struct Offset {
    int32_t at;
    int32_t seconds;
  };

  // By departure, then arrival; a trip's rides in their order.
  std::vector<Connection> connections;
  std::vector<int32_t> stationOf;  // per GTFS station, its station or -1
  int32_t stationCount = 0;
  int32_t tripCount = 0;
  // After leaving a train at a GTFS station: where one may board next (its station's GTFS
  // stations after the change, those of stations a walk away after the walk), and which
  // stations one has come to (its own at once, walks after the walk).
  std::vector<std::vector<Offset>> boardAfterExit;
  std::vector<std::vector<Offset>> arriveAfterExit;
  // At the start, per station: where one may board (its own GTFS stations at once, those a
  // walk away after the walk) and the other stations one may walk to.
  std::vector<std::vector<Offset>> boardAtStart;
  std::vector<std::vector<Offset>> arriveAtStart;
};

// Walks chain: a station two walks away is reached by the quickest chain.
JourneyModel BuildJourneyModel(const Timetable& timetable);

// The departure times of a window: its start, then every `step` seconds before its end.
std::vector<int32_t> DepartureTimes(const TimeWindow& window, int32_t step);
