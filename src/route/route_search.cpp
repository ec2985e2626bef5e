// SPDX-License-Identifier: GPL-3.0-or-later
#include "route/route_search.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "network/network.h"
#include "route/link_search.h"
#include "route/route_trace.h"
#include "route/searched_network.h"

namespace {

// What the network keeps for its route searches: the search and the trace-back's storage.
struct RouteStorage {
  LinkSearch search;
  TraceStorage trace;
};

// The storage of the network's route searches, its search clean again when the guard ends.
class KeptSearch {
 public:
  explicit KeptSearch(Network& network) {
    if (!network.searchStorage) network.searchStorage = std::make_shared<RouteStorage>();
    storage_ = static_cast<RouteStorage*>(network.searchStorage.get());
  }
  ~KeptSearch() { storage_->search.Clear(); }
  KeptSearch(const KeptSearch&) = delete;
  KeptSearch& operator=(const KeptSearch&) = delete;

  LinkSearch& search() const { return storage_->search; }
  TraceStorage& trace() const { return storage_->trace; }

 private:
  RouteStorage* storage_ = nullptr;
};

}  // namespace

void FindRoute(Network& network, int16_t fromNode, int16_t toNode, std::vector<int16_t>& route,
               int16_t& routeLength, ProgressSink progress) {
  if (fromNode < 0 || fromNode >= network.nodeCount) return;
  const int n = network.nodeCount;
  route.resize(static_cast<size_t>(n) + 2);

  // The temporary nodes "Start" (n) and "End" (n + 1) live in the search, not in the network.
  const int m = n + 2;
  const KeptSearch kept(network);
  LinkSearch& search = kept.search();
  search.Begin(network, SearchEnds::Between(network, fromNode, toNode));

  if (!progress) {
    search.SettleAll();
  } else {
    // Iteration k settles one node, and every iteration counts, also after nothing is left to
    // settle. Each reported iteration is followed by the ones up to the next report the sink
    // wants, in one go.
    for (int32_t k = 1; k <= m - 1;) {
      search.SettleNext();
      const int32_t next = std::clamp(progress(k, m), k + 1, m);
      search.SettleUpTo(next - k - 1);
      k = next;
    }
  }

  TraceRouteWithPredecessors(SearchedNetwork(network, search), static_cast<int16_t>(n),
                             static_cast<int16_t>(n + 1), route, routeLength, kept.trace());
  search.TakeOutcome(network.searchSettled.data(), network.searchDistance.data());
}
