#include "route/route_search.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "network/name_compare.h"
#include "network/network.h"
#include "network/node_names.h"
#include "platform/device_context.h"
#include "platform/main_window.h"
#include "route/bucket_queue.h"
#include "route/route_trace.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A node whose quickest time would be this or more is never settled.
constexpr int32_t kBound = 32000;

// Cells of a row tested together: one mask of the cells that hold a link (time 0 or more).
constexpr int kChunk = 32;

// Bit k set where cells[k] >= 0, for kChunk cells.
inline uint32_t LinkMask(const int16_t* cells) {
#if defined(__SSE2__)
  // Packing to 8 bits keeps each cell's sign; one movemask then collects 16 signs.
  const auto* vectors = reinterpret_cast<const __m128i*>(cells);
  const __m128i a = _mm_loadu_si128(vectors);
  const __m128i b = _mm_loadu_si128(vectors + 1);
  const __m128i c = _mm_loadu_si128(vectors + 2);
  const __m128i d = _mm_loadu_si128(vectors + 3);
  const auto low = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
  const auto high = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(c, d)));
  return ~(low | high << 16);
#else
  uint32_t mask = 0;
  for (int k = 0; k < kChunk; ++k) mask |= static_cast<uint32_t>(cells[k] >= 0) << k;
  return mask;
#endif
}

// Equal names have the same length and the same last letter once folded, which rules out most
// other stations before the full comparison.
bool SameStation(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  if (!a.empty() && FoldNameChar(static_cast<unsigned char>(a.back())) !=
                        FoldNameChar(static_cast<unsigned char>(b.back()))) {
    return false;
  }
  return NamesEqual(a, b);
}

// Links the temporary start node n with time 0 to every node of fromNode's station and every
// node of toNode's station with time 0 to the temporary end node n + 1, the temporary nodes
// included. A toNode outside the real nodes names no destination station.
void LinkTemporaryNodes(Network& network, int n, int16_t fromNode, int16_t toNode) {
  const int m = n + 2;
  const bool hasDestination = toNode >= 0 && toNode < n;
  const std::string fromStation = SplitNodeName(network.nodeNames[fromNode], NamePart::Station);
  const std::string toStation =
      hasDestination ? SplitNodeName(network.nodeNames[toNode], NamePart::Station) : "";
  for (int i = 0; i < m; ++i) {
    const std::string station = SplitNodeName(network.nodeNames[i], NamePart::Station);
    if (SameStation(station, fromStation)) network.linkTime[n][i] = 0;
    if (hasDestination && SameStation(station, toStation)) network.linkTime[i][n + 1] = 0;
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
        tentative_(m_, kBound),
        lowestPredecessor_(m_, -1),
        queue_(m_) {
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
      network_.searchDistance[node] = static_cast<int16_t>(tentative_[node]);
      ScanRow(node);
      return;
    }
  }

  const std::vector<int16_t>& lowestPredecessor() const { return lowestPredecessor_; }

 private:
  void ScanRow(int u) {
    const int16_t* row = network_.linkTime[u];
    const int32_t distance = tentative_[u];
    int v = 0;
    for (; v + kChunk <= m_; v += kChunk) {
      for (uint32_t links = LinkMask(row + v); links != 0; links &= links - 1) {
        const int cell = v + std::countr_zero(links);
        Offer(u, distance, cell, row[cell]);
      }
    }
    for (; v < m_; ++v) Offer(u, distance, v, row[v]);
  }

  // The link from settled node u (time `distance`) to v, of time t (negative: no link).
  void Offer(int u, int32_t distance, int v, int16_t t) {
    if (t < 0) return;
    const int32_t time = distance + t;
    if (time >= kBound) return;
    if (time < tentative_[v]) {
      tentative_[v] = time;
      lowestPredecessor_[v] = static_cast<int16_t>(u);
      queue_.Push(time, v);
    } else if (time == tentative_[v] && (lowestPredecessor_[v] < 0 || u < lowestPredecessor_[v])) {
      lowestPredecessor_[v] = static_cast<int16_t>(u);
    }
  }

  Network& network_;
  const int m_;
  std::vector<int32_t> tentative_;
  std::vector<int16_t> lowestPredecessor_;
  BucketQueue queue_;  // tentative times; a node may wait in it more than once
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
               int16_t& routeLength) {
  if (fromNode < 0 || fromNode >= network.nodeCount) return;
  const int n = network.nodeCount;
  route.assign(static_cast<size_t>(n) + 2, -1);

  const TemporaryNodes temporary(network);
  const int m = n + 2;
  LinkTemporaryNodes(network, n, fromNode, toNode);

  std::unique_ptr<DeviceContext> dc = GetDC(mainWindow);
  const Rect client = GetClientRect(mainWindow);
  const auto top = static_cast<int16_t>(client.bottom - 4);
  const auto width = static_cast<int16_t>(client.right - 20);

  Search search(network, n);
  // Every iteration draws the bar, also after nothing is left to settle.
  for (int k = 1; k <= m - 1; ++k) {
    search.SettleNext();
    DrawProgress(*dc, k, m, 10, top, width);
  }
  ReleaseDC(mainWindow, std::move(dc));

  TraceRouteWithPredecessors(network, static_cast<int16_t>(n), static_cast<int16_t>(n + 1),
                             search.lowestPredecessor(), route, routeLength);
}

void DrawProgress(DeviceContext& dc, int32_t done, int32_t total, int16_t left, int16_t top,
                  int16_t width) {
  assert(total > 0 && "progress of nothing");
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  const int32_t x = int32_t{width} * done / total;
  Rectangle(dc, left, top, x, top + 4);
  SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  Rectangle(dc, x, top, left + width + 2, top + 4);
}
