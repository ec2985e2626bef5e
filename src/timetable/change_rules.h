// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

// One transfers.txt row between two known stops, as their GTFS stations.
struct Transfer {
  static constexpr int32_t noTime = -1;
  int32_t fromStation;
  int32_t toStation;
  int32_t time;    // min_transfer_time, or noTime
  bool forbidden;  // transfer_type 3
};

// How long changing trains and walking take, from transfers.txt and the change times given:
// the rules that both the network of a feed and the timetable's own journeys follow.
class ChangeRules {
 public:
  struct Walk {
    int32_t to;  // station
    int32_t time;
  };

  ChangeRules() = default;
  // `stationOf`: per GTFS station its station, -1 where none. A row without min_transfer_time
  // takes `changeTime`; no time is below `minChange`.
  ChangeRules(const std::vector<Transfer>& transfers, const std::vector<int32_t>& stationOf,
              int32_t changeTime, int32_t minChange);

  // Seconds from leaving a train at GTFS station `from` to boarding one at `to` of the same
  // station: the smallest time of the rows from the one to the other, the change time without
  // a row; nothing where a row of transfer_type 3 forbids it.
  std::optional<int32_t> Change(int32_t from, int32_t to) const;
  // The walks from a station to other stations, by ascending target: the smallest time of the
  // rows between their stops, rows of transfer_type 3 giving none.
  std::span<const Walk> WalksFrom(int32_t station) const;

 private:
  struct PairTime {
    int32_t time;
    bool forbidden;
  };
  std::unordered_map<int64_t, PairTime> byPair_;
  int32_t plainChange_ = 180;
  std::vector<std::vector<Walk>> walks_;
};
