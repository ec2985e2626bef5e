#include "route/route_search.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "network/network.h"
#include "platform/device_context.h"
#include "platform/main_window.h"
#include "route/link_search.h"
#include "route/route_trace.h"
#include "route/searched_network.h"

namespace {

// The first iteration after `done` at which the bar's black part, width * k / total, ends at
// another pixel than at `done`; total when there is none. The part only grows (or, for a
// negative width, only shrinks), so the bar is drawn at most once per pixel of its width.
int32_t NextNewPixel(int16_t width, int32_t done, int32_t total) {
  const int64_t span = width < 0 ? -int64_t{width} : int64_t{width};
  if (span == 0) return total;
  const int64_t pixel = span * done / total;
  return static_cast<int32_t>(std::min<int64_t>(total, ((pixel + 1) * total + span - 1) / span));
}

// The search the network keeps for its route searches, clean again when the guard ends.
class KeptSearch {
 public:
  explicit KeptSearch(Network& network) {
    if (!network.searchStorage) network.searchStorage = std::make_shared<LinkSearch>();
    search_ = static_cast<LinkSearch*>(network.searchStorage.get());
  }
  ~KeptSearch() { search_->Clear(); }
  KeptSearch(const KeptSearch&) = delete;
  KeptSearch& operator=(const KeptSearch&) = delete;

  LinkSearch& operator*() const { return *search_; }

 private:
  LinkSearch* search_ = nullptr;
};

}  // namespace

void FindRoute(Network& network, int16_t fromNode, int16_t toNode, std::vector<int16_t>& route,
               int16_t& routeLength) {
  if (fromNode < 0 || fromNode >= network.nodeCount) return;
  const int n = network.nodeCount;
  route.resize(static_cast<size_t>(n) + 2);

  // The temporary nodes "Start" (n) and "End" (n + 1) live in the search, not in the network.
  const int m = n + 2;
  const KeptSearch kept(network);
  LinkSearch& search = *kept;
  search.Begin(network, SearchEnds::Between(network, fromNode, toNode));

  // Without a window there is no bar to draw.
  if (mainWindow == nullptr) {
    search.SettleAll();
  } else {
    std::unique_ptr<DeviceContext> dc = GetDC(mainWindow);
    const Rect client = GetClientRect(mainWindow);
    const auto top = static_cast<int16_t>(client.bottom - 4);
    const auto width = static_cast<int16_t>(client.right - 20);

    // Iteration k settles one node. The bar is drawn after every iteration whose black part
    // ends at a new pixel, also after nothing is left to settle; the iterations between two
    // drawings settle their nodes in one go.
    for (int32_t k = 1; k <= m - 1;) {
      search.SettleNext();
      DrawProgress(*dc, k, m, 10, top, width);
      const int32_t next = NextNewPixel(width, k, m);
      search.SettleUpTo(next - k - 1);
      k = next;
    }
    ReleaseDC(mainWindow, std::move(dc));
  }

  TraceRouteWithPredecessors(SearchedNetwork(network, search), static_cast<int16_t>(n),
                             static_cast<int16_t>(n + 1), route, routeLength);
  search.TakeOutcome(network.searchSettled.data(), network.searchDistance.data());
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
