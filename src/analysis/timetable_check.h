// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "timetable/journey_table.h"

// A network's quickest times between the stations of a timetable, for the check: per origin
// and destination in plan order (n x n), -1 where the network has no route or the station.
struct NetworkTimes {
  size_t stationCount = 0;
  std::vector<int32_t> time;
  // The type of the first ride link of the route, -1 where none; names by type.
  std::vector<int32_t> firstRideType;
  std::vector<std::string> typeNames;
};

struct WorstPair {
  int32_t from;  // station in plan order
  int32_t to;
  int32_t network;   // -1 without a route
  double timetable;  // the mean
};

struct TypeError {
  std::string type;
  int64_t pairs;
  double meanErrorSeconds;
};

// How far a network's times are from the timetable's means, over the pairs of distinct
// stations that every departure reaches. Errors are network less timetable; shares in %.
struct CheckReport {
  int64_t pairs = 0;
  int64_t unconnected = 0;  // of them, pairs the network has no route for
  double medianErrorSeconds = 0;
  double medianErrorPercent = 0;
  double within10Percent = 0;
  double within5Minutes = 0;
  double p90AbsErrorSeconds = 0;
  // The median over the origins of the stations within 30 minutes.
  int32_t reach30Network = 0;
  int32_t reach30Timetable = 0;
  double fasterThanBestPercent = 0;  // network below the best departure
  std::vector<WorstPair> worst;      // the largest absolute errors, largest first
  std::vector<TypeError> byType;     // by the type of the route's first ride link, by name
};

constexpr size_t kWorstPairs = 10;

// `origins`: the origins to compare from, in plan order.
CheckReport CheckTimes(const JourneyTable& timetable, const NetworkTimes& network,
                       const std::vector<int32_t>& origins);
