// SPDX-License-Identifier: GPL-3.0-or-later
#include "timetable/stop_times.h"

#include <algorithm>
#include <span>

namespace {

// Rounds towards minus infinity, as interpolated times are rounded down.
int64_t FloorDivide(int64_t a, int64_t b) {
  const int64_t q = a / b;
  // Division in C++ cuts towards zero, so a negative quotient with a remainder needs one less: -7
  // by 2 gives -3, then -4.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void FillTrip(std::span<int32_t> arrival, std::span<int32_t> departure) {
  constexpr int32_t noTime = StopTimes::noTime;
  const size_t n = arrival.size();
  for (size_t k = 0; k < n; ++k) {
    // After this loop a stop has both times or neither, so testing the arrival alone is enough
    // below.
    if (arrival[k] == noTime) arrival[k] = departure[k];
    if (departure[k] == noTime) departure[k] = arrival[k];
  }
  size_t before = n;  // the last timed stop, n for none yet
  for (size_t k = 0; k < n; ++k) {
    if (arrival[k] == noTime) continue;
    if (before != n && k > before + 1) {
      const int64_t from = departure[before];
      const int64_t span = int64_t{arrival[k]} - from;
      const auto steps = static_cast<int64_t>(k - before);
      for (size_t m = before + 1; m < k; ++m) {
        // Stops are spaced evenly by position, whatever their distance. From a departure at 100 to
        // an arrival at 110 three stops on, the two between get 103 and 106.
        const auto time = from + FloorDivide(span * static_cast<int64_t>(m - before), steps);
        // The lower bound is one above noTime, so a filled time can't read as a missing one.
        arrival[m] = departure[m] = static_cast<int32_t>(std::clamp<int64_t>(
            time, std::numeric_limits<int32_t>::min() + 1, std::numeric_limits<int32_t>::max()));
      }
    }
    before = k;
  }
}

// Appends trip t of `from` to `to`, its times moved by `shift`.
void CopyTrip(const StopTimes& from, size_t t, int64_t shift, StopTimes& to) {
  const uint32_t first = from.tripStart[t];
  const uint32_t last = from.tripStart[t + 1];
  const auto moved = [&](int32_t time) {
    if (time == StopTimes::noTime) return time;
    // The sum is taken in 64 bits and held between 0 and the largest int32_t; this applies to a
    // shift of 0 as well.
    return static_cast<int32_t>(std::clamp<int64_t>(time + shift, 0, INT32_MAX));
  };
  for (uint32_t row = first; row < last; ++row) {
    to.station.push_back(from.station[row]);
    to.arrival.push_back(moved(from.arrival[row]));
    to.departure.push_back(moved(from.departure[row]));
    to.access.push_back(from.access[row]);
  }
  // The end of this trip is the start of the next, so `to` must begin with a 0 in tripStart before
  // the first copy.
  to.tripStart.push_back(static_cast<uint32_t>(to.station.size()));
}

}  // namespace

void FillStopTimes(StopTimes& times) {
  for (size_t t = 0; t < times.tripCount(); ++t) {
    const size_t first = times.tripStart[t];
    const size_t count = times.tripStart[t + 1] - first;
    FillTrip(std::span(times.arrival).subspan(first, count),
             std::span(times.departure).subspan(first, count));
  }
}

StopTimes ExpandFrequencies(const StopTimes& times, std::vector<int32_t>& tripRoute,
                            const std::vector<Frequency>& frequencies) {
  // The pointers lead into `frequencies`, which stays unchanged throughout.
  std::vector<std::vector<const Frequency*>> runsOf(times.tripCount());
  for (const Frequency& row : frequencies) runsOf[static_cast<size_t>(row.trip)].push_back(&row);
  StopTimes expanded;
  expanded.rowsOfTrips = times.rowsOfTrips;
  expanded.tripStart.push_back(0);
  std::vector<int32_t> routes;
  for (size_t t = 0; t < times.tripCount(); ++t) {
    if (runsOf[t].empty()) {
      CopyTrip(times, t, 0, expanded);
      routes.push_back(tripRoute[t]);
      continue;
    }
    const uint32_t first = times.tripStart[t];
    // Skipping adds neither a trip nor a route, so the two lists stay in step.
    if (first == times.tripStart[t + 1] || times.departure[first] == StopTimes::noTime) continue;
    for (const Frequency* run : runsOf[t]) {
      // The headway must be positive for the loop to end. A run from 25200 until 27000 every 600
      // gives three copies; if the template leaves at 21600, they are moved by 3600, 4200 and
      // 4800.
      for (int64_t start = run->start; start < run->end; start += run->headway) {
        CopyTrip(times, t, start - times.departure[first], expanded);
        routes.push_back(tripRoute[t]);
      }
    }
  }
  // The old routes are read up to here, so they are replaced last.
  tripRoute = std::move(routes);
  return expanded;
}
