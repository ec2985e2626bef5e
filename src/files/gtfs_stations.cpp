// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_stations.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "text/name_compare.h"

namespace {

// Union-find whose root is always the lowest index of its set: the first station in stops.txt.
class LowestRoot {
 public:
  explicit LowestRoot(size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }

  int32_t Root(int32_t x) {
    while (parent_[x] != x) x = parent_[x] = parent_[parent_[x]];
    return x;
  }

  void Join(int32_t a, int32_t b) {
    a = Root(a);
    b = Root(b);
    if (a == b) return;
    if (b < a) std::swap(a, b);
    parent_[b] = a;
  }

 private:
  std::vector<int32_t> parent_;
};

std::string RouteLabels(const std::vector<int32_t>& routes,
                        const std::vector<std::string>& labels) {
  std::string text;
  for (const int32_t route : routes) {
    if (!text.empty()) text += ' ';
    text += labels[route];
  }
  return text;
}

// Appends " [suffix]" to every name that another name of `members` equals.
void TellApart(std::vector<std::string>& names, const std::vector<int32_t>& members,
               const std::vector<std::string>& suffixes) {
  std::unordered_map<std::string, int> count;
  for (const int32_t s : members) ++count[FoldName(names[s])];
  for (const int32_t s : members) {
    if (count[FoldName(names[s])] > 1) names[s] += " [" + suffixes[s] + "]";
  }
}

}  // namespace

namespace {

// GTFS stations of one name that transfers join, also through a chain of rows; only stations
// that a route uses count.
LowestRoot MergeByTransfers(const StopTable& stops, const std::vector<Transfer>& transfers,
                            const std::vector<std::vector<int32_t>>& routesAt) {
  const size_t n = stops.stationNames.size();
  const auto used = [&](int32_t g) { return !routesAt[g].empty(); };
  std::vector<std::string> folded(n);
  for (size_t g = 0; g < n; ++g) {
    if (used(static_cast<int32_t>(g))) folded[g] = FoldName(stops.stationNames[g]);
  }
  LowestRoot merged(n);
  for (const Transfer& row : transfers) {
    const int32_t a = row.fromStation;
    const int32_t b = row.toStation;
    if (a != b && used(a) && used(b) && folded[a] == folded[b]) merged.Join(a, b);
  }
  return merged;
}

// One station of the network per merged set of used GTFS stations, named after its first;
// returns per station the routes that stop there, each at least once.
std::vector<std::vector<int32_t>> NumberStations(const StopTable& stops, LowestRoot& merged,
                                                 const std::vector<std::vector<int32_t>>& routesAt,
                                                 StationPlan& plan) {
  const size_t n = stops.stationNames.size();
  plan.stationOf.assign(n, -1);
  std::vector<std::vector<int32_t>> routes;
  for (size_t g = 0; g < n; ++g) {
    if (routesAt[g].empty()) continue;
    const int32_t root = merged.Root(static_cast<int32_t>(g));
    if (root == static_cast<int32_t>(g)) {
      plan.stationOf[g] = static_cast<int32_t>(plan.names.size());
      plan.names.push_back(stops.stationNames[g]);
      plan.firstOf.push_back(root);
      routes.emplace_back();
    } else {
      plan.stationOf[g] = plan.stationOf[root];
    }
    auto& at = routes[plan.stationOf[g]];
    at.insert(at.end(), routesAt[g].begin(), routesAt[g].end());
  }
  return routes;
}

// Names shared after merging: first the labels of the routes, then the stop_id.
void TellSharedNamesApart(std::vector<std::vector<int32_t>>& routes, const StopTable& stops,
                          const std::vector<std::string>& labels, StationPlan& plan) {
  std::unordered_map<std::string, std::vector<int32_t>> byName;
  for (size_t s = 0; s < plan.names.size(); ++s) {
    byName[FoldName(plan.names[s])].push_back(static_cast<int32_t>(s));
  }
  std::vector<std::string> routeText(plan.names.size());
  std::vector<std::string> idText(plan.names.size());
  for (size_t s = 0; s < plan.names.size(); ++s) {
    std::sort(routes[s].begin(), routes[s].end());
    routes[s].erase(std::unique(routes[s].begin(), routes[s].end()), routes[s].end());
    routeText[s] = RouteLabels(routes[s], labels);
    idText[s] = stops.stationIds[plan.firstOf[s]];
  }
  for (const auto& [name, members] : byName) {
    if (members.size() < 2) continue;
    TellApart(plan.names, members, routeText);
    TellApart(plan.names, members, idText);
  }
}

}  // namespace

StationPlan PlanStations(const StopTable& stops, const std::vector<Transfer>& transfers,
                         const std::vector<std::vector<int32_t>>& routesAt,
                         const std::vector<std::string>& labels) {
  LowestRoot merged = MergeByTransfers(stops, transfers, routesAt);
  StationPlan plan;
  std::vector<std::vector<int32_t>> routes = NumberStations(stops, merged, routesAt, plan);
  TellSharedNamesApart(routes, stops, labels, plan);
  return plan;
}
