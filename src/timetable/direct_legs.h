// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "timetable/timetable.h"

// The mean journey from one station to another on a direct trip, for a traveller who comes to
// the first at a moment uniform in a time window and takes the trip that arrives soonest.
struct DirectLeg {
  int32_t from;  // station
  int32_t to;
  int64_t time;   // seconds, rounded to the nearest
  int32_t route;  // of most of the trips that are soonest somewhere in the window
};

// How long after the window ends a trip may still leave to count.
constexpr int32_t kLegHorizon = 3 * 3600;

// Every pair of stations a trip of `timetable` serves, boarded where pickup is allowed and left
// at the first stop of the other station after it where drop-off is allowed, over the trips
// that leave no later than kLegHorizon after the window. For a traveller at the first station at
// moment τ the journey ends at the soonest arrival of a trip that leaves at or after τ; the
// time is the mean of that less τ over the window, exactly. No leg where some moment of the
// window has no trip left. By origin, then destination.
std::vector<DirectLeg> DirectLegs(const Timetable& timetable, const TimeWindow& window);

// The quickest change at a station: the smallest of the change times between any two of its
// GTFS stations, one with itself included; nothing where every change is forbidden.
std::optional<int32_t> StationChangeTime(const Timetable& timetable,
                                         const std::vector<int32_t>& gtfsStations);

// Per station, its GTFS stations in ascending order.
std::vector<std::vector<int32_t>> GtfsStationsOf(const StationPlan& stations);
