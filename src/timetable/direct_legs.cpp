// SPDX-License-Identifier: GPL-3.0-or-later
#include "timetable/direct_legs.h"

#include <algorithm>
#include <span>

namespace {

// A direct trip from the origin in hand: where to, when it leaves and arrives, which trip.
struct LegEvent {
  int32_t to;
  int32_t departure;
  int32_t arrival;
  int32_t trip;
};

// The rows where a trip may be boarded within the window and the horizon, per station.
std::vector<std::vector<uint32_t>> BoardingRows(const Timetable& timetable,
                                                const TimeWindow& window) {
  const StopTimes& times = timetable.times;
  std::vector<std::vector<uint32_t>> rows(timetable.stations.names.size());
  for (size_t t = 0; t < times.tripCount(); ++t) {
    for (uint32_t row = times.tripStart[t]; row + 1 < times.tripStart[t + 1]; ++row) {
      const int32_t departure = times.departure[row];
      if ((times.access[row] & StopTimes::noPickup) != 0 || departure == StopTimes::noTime ||
          departure < window.start || departure > window.end + kLegHorizon) {
        continue;
      }
      rows[static_cast<size_t>(timetable.StationOfRow(row))].push_back(row);
    }
  }
  return rows;
}

// The journeys on one trip from `row` to the first stop at every other station after it.
void AddTripEvents(const Timetable& timetable, uint32_t row, int32_t trip,
                   std::vector<uint32_t>& seen, uint32_t stamp, std::vector<LegEvent>& events) {
  const StopTimes& times = timetable.times;
  const int32_t from = timetable.StationOfRow(row);
  for (uint32_t next = row + 1; next < times.tripStart[static_cast<size_t>(trip) + 1]; ++next) {
    const int32_t to = timetable.StationOfRow(next);
    if (to == from || (times.access[next] & StopTimes::noDropOff) != 0 ||
        times.arrival[next] == StopTimes::noTime || seen[static_cast<size_t>(to)] == stamp) {
      continue;
    }
    seen[static_cast<size_t>(to)] = stamp;
    events.push_back({to, times.departure[row], times.arrival[next], trip});
  }
}

// Of the trips soonest somewhere in the window, the route of most; the first on a tie.
int32_t MostCommonRoute(const Timetable& timetable, std::vector<int32_t>& trips) {
  std::sort(trips.begin(), trips.end());
  trips.erase(std::unique(trips.begin(), trips.end()), trips.end());
  std::vector<int32_t> routes;
  for (const int32_t trip : trips) routes.push_back(timetable.tripRoute[static_cast<size_t>(trip)]);
  std::sort(routes.begin(), routes.end());
  int32_t best = routes.front();
  size_t bestCount = 0;
  for (size_t i = 0; i < routes.size();) {
    size_t j = i;
    while (j < routes.size() && routes[j] == routes[i]) ++j;
    if (j - i > bestCount) {
      best = routes[i];
      bestCount = j - i;
    }
    i = j;
  }
  return best;
}

// The leg of one destination's events, latest departure first; nothing where the last trip
// leaves before the window ends. Between two departures the soonest arrival is a step, so the
// integral over the window is a sum.
std::optional<DirectLeg> Leg(const Timetable& timetable, const TimeWindow& window,
                             std::span<const LegEvent> events, int32_t from) {
  if (events.front().departure < window.end) return std::nullopt;
  int64_t integral = 0;
  int32_t soonest = events.front().arrival;
  int32_t soonestTrip = events.front().trip;
  std::vector<int32_t> trips;
  for (size_t k = 0; k < events.size(); ++k) {
    if (events[k].arrival < soonest) {
      soonest = events[k].arrival;
      soonestTrip = events[k].trip;
    }
    const int64_t high = std::min(events[k].departure, window.end);
    const int64_t low = std::max<int64_t>(
        k + 1 < events.size() ? events[k + 1].departure : window.start, window.start);
    if (high <= low) continue;
    integral += int64_t{soonest} * (high - low);
    trips.push_back(soonestTrip);
  }
  // Mean of soonest arrival less τ: (2 integral - (end² - start²)) / (2 length), rounded.
  const int64_t start = window.start;
  const int64_t end = window.end;
  const int64_t twice = 2 * integral - (end * end - start * start);
  const int64_t divisor = 2 * (end - start);
  const int64_t time = (2 * twice + divisor) / (2 * divisor);
  return DirectLeg{from, events.front().to, time, MostCommonRoute(timetable, trips)};
}

}  // namespace

std::vector<DirectLeg> DirectLegs(const Timetable& timetable, const TimeWindow& window) {
  const size_t stationCount = timetable.stations.names.size();
  const std::vector<std::vector<uint32_t>> boarding = BoardingRows(timetable, window);
  std::vector<int32_t> tripOfRow(timetable.times.station.size());
  for (size_t t = 0; t < timetable.times.tripCount(); ++t) {
    std::fill(tripOfRow.begin() + timetable.times.tripStart[t],
              tripOfRow.begin() + timetable.times.tripStart[t + 1], static_cast<int32_t>(t));
  }
  std::vector<DirectLeg> legs;
  std::vector<uint32_t> seen(stationCount, 0);
  uint32_t stamp = 0;
  std::vector<LegEvent> events;
  for (size_t from = 0; from < stationCount; ++from) {
    events.clear();
    for (const uint32_t row : boarding[from]) {
      AddTripEvents(timetable, row, tripOfRow[row], seen, ++stamp, events);
    }
    std::sort(events.begin(), events.end(), [](const LegEvent& a, const LegEvent& b) {
      if (a.to != b.to) return a.to < b.to;
      if (a.departure != b.departure) return a.departure > b.departure;
      return a.arrival < b.arrival;
    });
    for (size_t i = 0; i < events.size();) {
      size_t j = i;
      while (j < events.size() && events[j].to == events[i].to) ++j;
      const auto leg =
          Leg(timetable, window, std::span(events).subspan(i, j - i), static_cast<int32_t>(from));
      if (leg) legs.push_back(*leg);
      i = j;
    }
  }
  return legs;
}

std::optional<int32_t> StationChangeTime(const Timetable& timetable,
                                         const std::vector<int32_t>& gtfsStations) {
  std::optional<int32_t> quickest;
  for (const int32_t g : gtfsStations) {
    for (const int32_t h : gtfsStations) {
      const std::optional<int32_t> time = timetable.changes.Change(g, h);
      if (time && (!quickest || *time < *quickest)) quickest = time;
    }
  }
  return quickest;
}

std::vector<std::vector<int32_t>> GtfsStationsOf(const StationPlan& stations) {
  std::vector<std::vector<int32_t>> of(stations.names.size());
  for (size_t g = 0; g < stations.stationOf.size(); ++g) {
    if (stations.stationOf[g] >= 0) {
      of[static_cast<size_t>(stations.stationOf[g])].push_back(static_cast<int32_t>(g));
    }
  }
  return of;
}
