// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/label_placement.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace {

// Places labels greedily around their dots. In the automatic mode the requests are sorted, and
// each one's eight candidate boxes are tried in turn against the bounds, the labels already placed
// and the dots. A chosen box is filed at once so that later requests keep off it, and it is not
// moved again, so the sort order decides who gets contested room. Labels and dots sit in two
// separate grids, which lets a forced label give up on the dots while still avoiding other labels.
constexpr double kGap = 2;  // pixels between a dot's edge and its label

// Boxes filed by the square cells of the picture they touch, so that a test for overlap looks
// only at the boxes nearby.
class BoxGrid {
 public:
  explicit BoxGrid(double cell) : cell_(cell) {}

  void Add(const Box& box) {
    const auto index = static_cast<int>(boxes_.size());
    boxes_.push_back(box);
    // Filed by index, not by pointer, since boxes_ may move its elements as it grows. A box
    // spanning several cells is listed in each of them.
    ForCells(box, [&](int64_t key) { cells_[key].push_back(index); });
  }

  bool Overlaps(const Box& box) const {
    bool found = false;
    ForCells(box, [&](int64_t key) {
      const auto cell = cells_.find(key);
      // ForCells cannot be stopped early, so once a hit is found the remaining visits return at
      // once.
      if (found || cell == cells_.end()) return;
      found = std::any_of(cell->second.begin(), cell->second.end(),
                          [&](int i) { return boxes_[static_cast<size_t>(i)].Overlaps(box); });
    });
    return found;
  }

 private:
  template <typename Visit>
  void ForCells(const Box& box, Visit visit) const {
    const auto x0 = static_cast<int64_t>(std::floor(box.left / cell_));
    const auto x1 = static_cast<int64_t>(std::floor(box.right / cell_));
    const auto y0 = static_cast<int64_t>(std::floor(box.top / cell_));
    const auto y1 = static_cast<int64_t>(std::floor(box.bottom / cell_));
    for (int64_t y = y0; y <= y1; ++y) {
      // The row goes in the upper 32 bits and the column in the lower. Without the mask, the sign
      // bits of a negative column would spill into the row.
      for (int64_t x = x0; x <= x1; ++x) visit(y << 32 ^ (x & 0xFFFFFFFF));
    }
  }

  double cell_;
  std::vector<Box> boxes_;
  std::unordered_map<int64_t, std::vector<int>> cells_;
};

// The eight positions around the dot, best first: right, left, above, below, then the corners.
std::vector<Box> Positions(const LabelRequest& r) {
  const double w = r.width;
  const double h = r.height;
  const double x = r.dot.x;
  const double y = r.dot.y;
  const double g = r.dotRadius + kGap;
  // A corner position needs less offset per axis because both axes add up: with radius 3 the
  // nearest corner is 4.25 away each way, about 6 from the centre, against 5 for the straight
  // positions.
  const double gd = r.dotRadius * 0.75 + kGap;
  const auto at = [&](double left, double top) { return Box{left, top, left + w, top + h}; };
  return {at(x + g, y - h / 2),       at(x - g - w, y - h / 2), at(x - w / 2, y - g - h),
          at(x - w / 2, y + g),       at(x + gd, y - gd - h),   at(x + gd, y + gd),
          at(x - gd - w, y - gd - h), at(x - gd - w, y + gd)};
}

std::vector<size_t> Order(const std::vector<LabelRequest>& requests) {
  std::vector<size_t> order(requests.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (requests[a].forced != requests[b].forced) return requests[a].forced;
    return requests[a].priority > requests[b].priority;
  });
  return order;
}

double TypicalSize(const std::vector<LabelRequest>& requests) {
  // The starting value keeps the cell size above zero when there are no requests, as ForCells
  // divides by it. Labels 13.75 high give cells of 55.
  double size = 16;
  for (const LabelRequest& r : requests) size = std::max(size, r.height * 4);
  return size;
}

}  // namespace

std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelRequest>& requests,
                                     const std::vector<Box>& dots, const Box& bounds,
                                     LabelMode mode) {
  std::vector<PlacedLabel> placed;
  if (mode == LabelMode::None) return placed;
  if (mode == LabelMode::All) {
    for (const LabelRequest& r : requests) placed.push_back({r.station, Positions(r)[0]});
    return placed;
  }
  BoxGrid labels(TypicalSize(requests));
  BoxGrid dotGrid(TypicalSize(requests));
  for (const Box& dot : dots) dotGrid.Add(dot);
  for (const size_t i : Order(requests)) {
    const LabelRequest& r = requests[i];
    const std::vector<Box> positions = Positions(r);
    const auto fits = [&](const Box& box) {
      return box.Inside(bounds) && !labels.Overlaps(box) && !dotGrid.Overlaps(box);
    };
    auto chosen = std::find_if(positions.begin(), positions.end(), fits);
    // The fallback drops the bounds as well as the dots, so a forced label may reach past the
    // map's edge.
    if (chosen == positions.end() && r.forced) {
      chosen = std::find_if(positions.begin(), positions.end(),
                            [&](const Box& box) { return !labels.Overlaps(box); });
      if (chosen == positions.end()) chosen = positions.begin();
    }
    if (chosen == positions.end()) continue;
    labels.Add(*chosen);
    placed.push_back({r.station, *chosen});
  }
  return placed;
}
