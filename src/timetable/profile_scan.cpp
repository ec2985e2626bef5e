// SPDX-License-Identifier: GPL-3.0-or-later
#include "timetable/profile_scan.h"

#include <algorithm>

namespace {

// Computes the journey times to one target by reading the connections from latest to earliest. For
// each ride, Run asks Exit what leaving the train there leads to, keeps the best result per trip,
// and has Insert add it to the profile of the boarding station. Exit in turn reads those profiles
// through Soonest, so they must already hold the later rides. Sample finally turns the profiles
// into a row of times per origin.
constexpr int32_t kNever = JourneyModel::kNever;

}  // namespace

int32_t ProfileScan::Soonest(int32_t g, int32_t time) const {
  const std::vector<Entry>& profile = profiles_[static_cast<size_t>(g)];
  // Departures fall along the profile; the last entry that leaves at `time` or later is best.
  const auto after = std::partition_point(profile.begin(), profile.end(),
                                          [&](const Entry& e) { return e.departure >= time; });
  // Arrivals fall along the profile too, which is why the last match is best. With entries 1000 to
  // 1500, 900 to 1300 and 800 to 1100, a traveller ready at 850 gets 1300.
  return after == profile.begin() ? kNever : (after - 1)->arrival;
}

int32_t ProfileScan::Exit(const JourneyModel& model, int32_t target, int32_t g,
                          int32_t time) const {
  int32_t best = kNever;
  for (const JourneyModel::Offset& to : model.arriveAfterExit[static_cast<size_t>(g)]) {
    // The journey may end here, at the station itself or after a walk; otherwise the traveller
    // boards again below.
    if (to.at == target) best = std::min(best, time + to.seconds);
  }
  for (const JourneyModel::Offset& to : model.boardAfterExit[static_cast<size_t>(g)]) {
    best = std::min(best, Soonest(to.at, time + to.seconds));
  }
  return best;
}

// Entries come latest departure first, so an entry is kept only when it beats the last one.
void ProfileScan::Insert(int32_t g, int32_t departure, int32_t arrival) {
  std::vector<Entry>& profile = profiles_[static_cast<size_t>(g)];
  // Leaving earlier without arriving sooner is no gain, so such an entry is dropped.
  if (!profile.empty() && profile.back().arrival <= arrival) return;
  // Rides that leave at the same moment share one entry, which keeps departures strictly falling.
  if (!profile.empty() && profile.back().departure == departure) {
    profile.back().arrival = arrival;
    return;
  }
  profile.push_back({departure, arrival});
}

void ProfileScan::Run(const JourneyModel& model, int32_t target,
                      const std::vector<int32_t>& departures) {
  profiles_.resize(model.stationOf.size());
  for (auto& profile : profiles_) profile.clear();
  tripArrival_.assign(static_cast<size_t>(model.tripCount), kNever);
  // Without departures the limit is kNever, so the loop stops at the first ride that leaves before
  // it.
  const int32_t earliest = departures.empty() ? kNever : departures.front();
  for (auto c = model.connections.rbegin(); c != model.connections.rend(); ++c) {
    if (c->departure < earliest) break;
    int32_t& onTrip = tripArrival_[static_cast<size_t>(c->trip)];
    if ((c->access & StopTimes::noDropOff) == 0) {
      // The trip keeps the best result of leaving at this stop or a later one, and this must come
      // before Insert so that boarding here counts a ride of one stop.
      onTrip = std::min(onTrip, Exit(model, target, c->to, c->arrival));
    }
    if ((c->access & StopTimes::noPickup) == 0 && onTrip != kNever) {
      Insert(c->from, c->departure, onTrip);
    }
  }
  Sample(model, target, departures);
}

// Per origin and departure: board at the origin's GTFS stations or walk first.
void ProfileScan::Sample(const JourneyModel& model, int32_t target,
                         const std::vector<int32_t>& departures) {
  departureCount_ = departures.size();
  journeys_.assign(static_cast<size_t>(model.stationCount) * departureCount_, kUnreached);
  for (int32_t origin = 0; origin < model.stationCount; ++origin) {
    const auto o = static_cast<size_t>(origin);
    int32_t* row = journeys_.data() + o * departureCount_;
    if (origin == target) {
      std::fill(row, row + departureCount_, 0);
      continue;
    }
    soonest_.assign(departureCount_, kNever);
    for (const JourneyModel::Offset& to : model.arriveAtStart[o]) {
      if (to.at != target) continue;
      for (size_t k = 0; k < departureCount_; ++k) {
        soonest_[k] = std::min(soonest_[k], departures[k] + to.seconds);
      }
    }
    for (const JourneyModel::Offset& to : model.boardAtStart[o]) {
      // Later departures look further up the profile: walk it once.
      const std::vector<Entry>& profile = profiles_[static_cast<size_t>(to.at)];
      // Read backwards, the profile runs from the earliest departure on, and since `departures`
      // ascends the position need not move back.
      auto entry = profile.rbegin();
      for (size_t k = 0; k < departureCount_; ++k) {
        const int32_t time = departures[k] + to.seconds;
        while (entry != profile.rend() && entry->departure < time) ++entry;
        // Later departures would find nothing either.
        if (entry == profile.rend()) break;
        soonest_[k] = std::min(soonest_[k], entry->arrival);
      }
    }
    for (size_t k = 0; k < departureCount_; ++k) {
      // Waiting and walking count: setting out at 28800 with a walk of 120 for a trip that leaves
      // at 29000 and arrives at 30000 gives 1200.
      if (soonest_[k] != kNever) row[k] = soonest_[k] - departures[k];
    }
  }
}
