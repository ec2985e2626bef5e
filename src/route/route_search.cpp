#include "route/route_search.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "network/network.h"
#include "network/node_names.h"
#include "route/bucket_queue.h"
#include "route/link_bits.h"
#include "route/route_trace.h"
#include "text/name_compare.h"

namespace {

// A node whose quickest time would be this or more is never settled.
constexpr int32_t kBound = 32000;

// Equal names have the same length and the same last letter once folded, which rules out most
// other stations before the full comparison.
bool SameStation(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (!a.empty() && FoldNameChar(static_cast<unsigned char>(a.back())) !=
                        FoldNameChar(static_cast<unsigned char>(b.back()))) {
    return false;
  }
  return NamesEqual(a, b);
}

// Tells the nodes of one station. A node name whose station name has the station's length L
// either is L characters long without a type part, or has its separator "(" at index L + 1;
// testing that first spares most nodes of other stations the search for the separator.
class StationMatcher {
 public:
  explicit StationMatcher(std::string_view station) : station_(station) {}

  bool Matches(std::string_view nodeName) const {
    const size_t length = station_.size();
    const bool fits =
        nodeName.size() == length || (nodeName.size() > length + 1 && nodeName[length + 1] == '(');
    return fits && SameStation(NodeStation(nodeName), station_);
  }

 private:
  std::string_view station_;
};

// Links the temporary start node n with time 0 to every node of fromNode's station and every
// node of toNode's station with time 0 to the temporary end node n + 1, the temporary nodes
// included. A toNode outside the real nodes names no destination station.
void LinkTemporaryNodes(Network& network, int n, int16_t fromNode, int16_t toNode) {
  const int m = n + 2;
  const bool hasDestination = toNode >= 0 && toNode < n;
  const StationMatcher from(NodeStation(network.nodeNames[fromNode]));
  const StationMatcher to(hasDestination ? NodeStation(network.nodeNames[toNode])
                                         : std::string_view());
  for (int i = 0; i < m; ++i) {
    const std::string_view name = network.nodeNames[i];
    if (from.Matches(name)) network.linkTime[n][i] = 0;
    if (hasDestination && to.Matches(name)) network.linkTime[i][n + 1] = 0;
  }
}

// Settles one node per step in order of its time from the start node: each settled node's row
// is scanned once, tentative times wait in a bucket queue. Alongside it records every node's
// lowest-index predecessor for the trace-back: the lowest settled k whose link reaches the
// node in exactly its final time. Tentative times only go down, and every settled node offers
// each of its links once, so keeping the lowest k among the links that tie the current
// tentative time (and starting over when it drops) leaves exactly that node.
class Search {
 public:
  Search(Network& network, int startNode)
      : network_(network),
        m_(network.nodeCount),
        tentative_(m_, static_cast<int16_t>(kBound)),
        lowestPredecessor_(m_, -1),
        links_((static_cast<size_t>(m_) + 63) / 64),
        queue_(kBound, m_) {
    std::fill_n(network_.searchSettled.begin(), m_, int16_t{0});
    network_.searchDistance[startNode] = 0;
    network_.searchSettled[startNode] = 1;
    tentative_[startNode] = 0;
    ScanRow(startNode);
  }

  // Settles the quickest node not yet settled; does nothing when none is left below the bound.
  void SettleNext() {
    while (!queue_.empty()) {
      const int node = queue_.Pop();
      if (network_.searchSettled[node] != 0) continue;  // an outdated entry
      network_.searchSettled[node] = 1;
      network_.searchDistance[node] = tentative_[node];
      ScanRow(node);
      return;
    }
  }

  const std::vector<int16_t>& lowestPredecessor() const { return lowestPredecessor_; }

 private:
  // Offers the links of u's row that can lower or tie a node's time; the others would change
  // nothing. Each offer changes only its own node's time, so the row can be sifted at once.
  void ScanRow(int u) {
    const int16_t* row = network_.linkTime[u];
    const int16_t distance = tentative_[u];
    FindOffers(row, tentative_.data(), distance, m_, links_.data());
    for (size_t word = 0; word < links_.size(); ++word) {
      for (uint64_t links = links_[word]; links != 0; links &= links - 1) {
        const int v = static_cast<int>(word * 64) + std::countr_zero(links);
        Offer(u, distance, v, row[v]);
      }
    }
  }

  // The link from settled node u (time `distance`) to v, of time t >= 0.
  void Offer(int u, int32_t distance, int v, int16_t t) {
    const int32_t time = distance + t;
    if (time >= kBound) return;
    if (time < tentative_[v]) {
      tentative_[v] = static_cast<int16_t>(time);
      lowestPredecessor_[v] = static_cast<int16_t>(u);
      queue_.Push(time, v);
    } else if (time == tentative_[v] && (lowestPredecessor_[v] < 0 || u < lowestPredecessor_[v])) {
      lowestPredecessor_[v] = static_cast<int16_t>(u);
    }
  }

  Network& network_;
  const int m_;
  std::vector<int16_t> tentative_;  // kBound where no link reaches the node yet
  std::vector<int16_t> lowestPredecessor_;
  std::vector<uint64_t> links_;  // of the row being scanned: bit per link worth offering
  BucketQueue queue_;            // tentative times; a node may wait in it more than once
};

// Appends the temporary nodes "Start" and "End" and drops them again on every way out.
class TemporaryNodes {
 public:
  explicit TemporaryNodes(Network& network) : network_(network) {
    network_.AppendNode("Start");
    try {
      network_.AppendNode("End");
    } catch (...) {
      network_.DropLastNodes(1);
      throw;
    }
  }
  ~TemporaryNodes() { network_.DropLastNodes(2); }
  TemporaryNodes(const TemporaryNodes&) = delete;
  TemporaryNodes& operator=(const TemporaryNodes&) = delete;

 private:
  Network& network_;
};

}  // namespace

void FindRoute(Network& network, int16_t fromNode, int16_t toNode, std::vector<int16_t>& route,
               int16_t& routeLength, ProgressSink progress) {
  if (fromNode < 0 || fromNode >= network.nodeCount) return;
  const int n = network.nodeCount;
  route.assign(static_cast<size_t>(n) + 2, -1);

  const TemporaryNodes temporary(network);
  const int m = n + 2;
  LinkTemporaryNodes(network, n, fromNode, toNode);

  Search search(network, n);
  // Every iteration is reported, also after nothing is left to settle.
  for (int k = 1; k <= m - 1; ++k) {
    search.SettleNext();
    if (progress) progress(k, m);
  }

  TraceRouteWithPredecessors(network, static_cast<int16_t>(n), static_cast<int16_t>(n + 1),
                             search.lowestPredecessor(), route, routeLength);
}
