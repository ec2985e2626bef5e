#include "route/travel_times.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "network/network.h"
#include "network/node_names.h"
#include "text/name_compare.h"

namespace {

// A node whose quickest time would be this or more is never settled.
constexpr int32_t kBound = 32000;

int64_t Key(int32_t time, int node) {
  return (int64_t{time} << 16) | node;
}

}  // namespace

void TravelTimes::Search(const Network& network, int16_t fromNode) {
  const int n = network.nodeCount;
  times_.assign(static_cast<size_t>(n), kUnreached);
  std::vector<int64_t>& heap = heap_;
  heap.clear();
  const std::string_view station = NodeStation(network.nodeNames[fromNode]);
  for (int i = 0; i < n; ++i) {
    if (NamesEqual(NodeStation(network.nodeNames[i]), station)) heap.push_back(Key(0, i));
  }
  std::vector<int32_t>& tentative = tentative_;
  tentative.assign(static_cast<size_t>(n), kBound);
  for (const int64_t key : heap) tentative[static_cast<size_t>(key & 0xffff)] = 0;
  std::make_heap(heap.begin(), heap.end(), std::greater<>());
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    const int64_t key = heap.back();
    heap.pop_back();
    const auto u = static_cast<int>(key & 0xffff);
    const auto time = static_cast<int32_t>(key >> 16);
    if (times_[static_cast<size_t>(u)] != kUnreached || time != tentative[u]) continue;
    times_[static_cast<size_t>(u)] = time;
    const int16_t* row = network.linkTime[u];
    for (int v = 0; v < n; ++v) {
      if (row[v] < 0 || times_[static_cast<size_t>(v)] != kUnreached) continue;
      const int32_t reach = time + row[v];
      if (reach < tentative[v]) {
        tentative[v] = reach;
        heap.push_back(Key(reach, v));
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
      }
    }
  }
}
