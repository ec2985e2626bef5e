// SPDX-License-Identifier: GPL-3.0-or-later
#include "timetable/journey_model.h"

#include <algorithm>
#include <queue>

#include "timetable/direct_legs.h"

namespace {

using Offset = JourneyModel::Offset;

// Turns a timetable into the lists the journey searches run on. Connections cuts the trips into
// rides between neighbouring rows, leaving out a ride that lacks its departure or arrival, and
// sorts them. WalkClosure finds the quickest walks from a station, and BuildJourneyModel feeds
// these to AddStartLists and AddExitLists, which spread them over GTFS stations. The model's
// stationOf must be set before AddExitLists, which sizes its lists by it.
std::vector<JourneyModel::Connection> Connections(const Timetable& timetable) {
  const StopTimes& times = timetable.times;
  std::vector<JourneyModel::Connection> connections;
  for (size_t t = 0; t < times.tripCount(); ++t) {
    for (uint32_t row = times.tripStart[t]; row + 1 < times.tripStart[t + 1]; ++row) {
      if (times.departure[row] == StopTimes::noTime ||
          times.arrival[row + 1] == StopTimes::noTime) {
        continue;
      }
      const auto access = static_cast<uint8_t>((times.access[row] & StopTimes::noPickup) |
                                               (times.access[row + 1] & StopTimes::noDropOff));
      connections.push_back({times.departure[row], times.arrival[row + 1], times.station[row],
                             times.station[row + 1], static_cast<int32_t>(t), access});
    }
  }
  // The sort must be stable: two rides of a trip may share both times, say 36000 to 36000, and the
  // scans carry what they know of a trip from one ride to the next, so its rides must stay in
  // order.
  std::stable_sort(connections.begin(), connections.end(), [](const auto& a, const auto& b) {
    return a.departure != b.departure ? a.departure < b.departure : a.arrival < b.arrival;
  });
  return connections;
}

// The quickest chain of walks from `from` to every other station it reaches.
std::vector<Offset> WalkClosure(const ChangeRules& changes, int32_t from, size_t stationCount,
                                std::vector<int32_t>& best) {
  std::vector<Offset> reached;
  using Entry = std::pair<int32_t, int32_t>;  // seconds, station
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  best.assign(stationCount, JourneyModel::kNever);
  best[static_cast<size_t>(from)] = 0;
  queue.push({0, from});
  while (!queue.empty()) {
    const auto [seconds, station] = queue.top();
    queue.pop();
    // A station is queued again when a quicker chain turns up, and the slower entry is dropped
    // here. With walks A to B of 120, B to C of 180 and A to C of 400, C is queued at 400, then at
    // 300; it is reported at 300 and the 400 is skipped. As only strictly smaller times are
    // queued, no station is reported twice.
    if (seconds > best[static_cast<size_t>(station)]) continue;
    if (station != from) reached.push_back({station, seconds});
    for (const ChangeRules::Walk& walk : changes.WalksFrom(station)) {
      const int32_t next = seconds + walk.time;
      if (next < best[static_cast<size_t>(walk.to)]) {
        best[static_cast<size_t>(walk.to)] = next;
        queue.push({next, walk.to});
      }
    }
  }
  return reached;
}

void AddBoarding(std::vector<Offset>& list, const std::vector<int32_t>& gtfsStations,
                 int32_t seconds) {
  for (const int32_t h : gtfsStations) list.push_back({h, seconds});
}

// Where a traveller may board and arrive from each station at the start of a journey: its own
// GTFS stations at once, and those that walks reach.
void AddStartLists(JourneyModel& model, const std::vector<std::vector<int32_t>>& gtfsOf,
                   const std::vector<std::vector<Offset>>& walks) {
  model.boardAtStart.resize(walks.size());
  // The walks leave out the station itself, so a search has to treat the origin as reached on its
  // own.
  model.arriveAtStart = walks;
  for (size_t s = 0; s < walks.size(); ++s) {
    AddBoarding(model.boardAtStart[s], gtfsOf[s], 0);
    for (const Offset& walk : walks[s]) {
      // The walk is the whole cost here; no change time is added at the far station.
      AddBoarding(model.boardAtStart[s], gtfsOf[static_cast<size_t>(walk.at)], walk.seconds);
    }
  }
}

// Where a traveller who leaves a train at each GTFS station may board again (after the change
// rules allow it, or a walk) and arrive.
void AddExitLists(JourneyModel& model, const ChangeRules& changes,
                  const std::vector<std::vector<int32_t>>& gtfsOf,
                  const std::vector<std::vector<Offset>>& walks) {
  const size_t gtfsCount = model.stationOf.size();
  model.boardAfterExit.resize(gtfsCount);
  model.arriveAfterExit.resize(gtfsCount);
  for (size_t g = 0; g < gtfsCount; ++g) {
    const int32_t station = model.stationOf[g];
    // A GTFS station outside the network keeps empty lists, so leaving a train there leads
    // nowhere.
    if (station < 0) continue;
    auto& board = model.boardAfterExit[g];
    for (const int32_t h : gtfsOf[static_cast<size_t>(station)]) {
      // The list includes g itself, so changing trains at the same GTFS station also follows the
      // rules. A forbidden change gets no entry, and the walks below can't bring it back, since
      // they don't lead to the station they start from.
      const std::optional<int32_t> change = changes.Change(static_cast<int32_t>(g), h);
      if (change) board.push_back({h, *change});
    }
    const auto& walked = walks[static_cast<size_t>(station)];
    for (const Offset& walk : walked) {
      AddBoarding(board, gtfsOf[static_cast<size_t>(walk.at)], walk.seconds);
    }
    // Coming to the station costs nothing even where changes there are forbidden.
    model.arriveAfterExit[g].push_back({station, 0});
    model.arriveAfterExit[g].insert(model.arriveAfterExit[g].end(), walked.begin(), walked.end());
  }
}

}  // namespace

JourneyModel BuildJourneyModel(const Timetable& timetable) {
  JourneyModel model;
  model.connections = Connections(timetable);
  model.stationOf = timetable.stations.stationOf;
  model.stationCount = static_cast<int32_t>(timetable.stations.names.size());
  model.tripCount = static_cast<int32_t>(timetable.times.tripCount());
  const std::vector<std::vector<int32_t>> gtfsOf = GtfsStationsOf(timetable.stations);
  const auto stationCount = static_cast<size_t>(model.stationCount);
  std::vector<std::vector<Offset>> walks(stationCount);
  std::vector<int32_t> scratch;
  for (size_t s = 0; s < stationCount; ++s) {
    // The scratch buffer is refilled on each call and passed along just to save allocations.
    walks[s] = WalkClosure(timetable.changes, static_cast<int32_t>(s), stationCount, scratch);
  }
  AddStartLists(model, gtfsOf, walks);
  AddExitLists(model, timetable.changes, gtfsOf, walks);
  return model;
}

std::vector<int32_t> DepartureTimes(const TimeWindow& window, int32_t step) {
  std::vector<int32_t> times;
  // The counter is 64 bits wide so that the last addition can't overflow near the top of int32_t.
  // The step must be positive for the loop to end. A window from 25200 to 27000 with a step of 600
  // gives 25200, 25800 and 26400, without the end.
  for (int64_t t = window.start; t < window.end; t += step)
    times.push_back(static_cast<int32_t>(t));
  return times;
}
