// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// The stop_times rows that count, one entry per row in each array, grouped by trip in trip
// order and within a trip in stop_sequence order (file order on equal sequence numbers).
// Rows where a train neither picks up nor sets down are not here.
struct StopTimes {
  static constexpr int32_t noTime = std::numeric_limits<int32_t>::min();
  // Bits of `access`.
  static constexpr uint8_t noPickup = 1;   // pickup_type 1
  static constexpr uint8_t noDropOff = 2;  // drop_off_type 1

  std::vector<int32_t> station;  // GTFS station
  std::vector<int32_t> arrival;  // seconds, or noTime
  std::vector<int32_t> departure;
  std::vector<uint8_t> access;
  std::vector<uint32_t> tripStart;  // per trip, its first row; one more entry at the end
  int64_t rowsOfTrips = 0;          // rows of the trips taken, kept or not

  size_t tripCount() const { return tripStart.empty() ? 0 : tripStart.size() - 1; }
};

// Gives every row both times: an empty arrival is the departure and the other way round; stops
// without either take times interpolated by position between the departure of the timed stop
// before and the arrival of the timed stop after, rounded down. Untimed stops at a trip's ends
// keep noTime.
void FillStopTimes(StopTimes& times);

// A frequencies.txt row: the trip runs from `start` every `headway` seconds until before `end`.
struct Frequency {
  int32_t trip;
  int32_t start;
  int32_t end;
  int32_t headway;
};

// The trips with every trip of `frequencies` replaced by its runs, each a copy with its times
// shifted so that it leaves its first stop at the run's start; the copies take the template's
// place in trip order. `tripRoute` (per trip) is rewritten to match. Times must be filled.
// A template without a time at its first stop has no runs.
StopTimes ExpandFrequencies(const StopTimes& times, std::vector<int32_t>& tripRoute,
                            const std::vector<Frequency>& frequencies);
