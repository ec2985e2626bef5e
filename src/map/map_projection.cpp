// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_projection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Kilometres per degree of a great circle on the mean earth (radius 6371 km).
constexpr double kKilometresPerDegree = 6371.0 * std::numbers::pi / 180.0;
// The span shown when all positions coincide: about a kilometre.
constexpr double kPointSpan = 0.01;
constexpr double kTallest = 2.0;  // height over width

}  // namespace

MapProjection::MapProjection(const std::vector<GeoPosition>& positions, double width, double margin,
                             double top)
    : left_(margin), top_(top), margin_(margin) {
  if (positions.empty()) {
    height_ = 2 * margin;
    return;
  }
  double meanLatitude = 0;
  for (const GeoPosition& p : positions) meanLatitude += p.latitude;
  meanLatitude /= static_cast<double>(positions.size());
  cosLatitude_ = std::cos(meanLatitude * std::numbers::pi / 180.0);
  double west = positions[0].longitude * cosLatitude_;
  double east = west;
  double south = positions[0].latitude;
  double north = south;
  for (const GeoPosition& p : positions) {
    west = std::min(west, p.longitude * cosLatitude_);
    east = std::max(east, p.longitude * cosLatitude_);
    south = std::min(south, p.latitude);
    north = std::max(north, p.latitude);
  }
  const double inner = std::max(1.0, width - 2 * margin);
  const double spanX = std::max(east - west, 0.0);
  const double spanY = std::max(north - south, 0.0);
  constexpr double unbounded = std::numeric_limits<double>::infinity();
  scale_ = std::min(spanX > 0 ? inner / spanX : unbounded,
                    spanY > 0 ? kTallest * inner / spanY : unbounded);
  if (spanX == 0 && spanY == 0) scale_ = inner / kPointSpan;
  // Centred across where the fit left room; the height follows the north-south span.
  west_ = (west + east) / 2 - inner / 2 / scale_;
  north_ = north;
  height_ = spanY * scale_ + 2 * margin;
}

MapPoint MapProjection::Project(GeoPosition position) const {
  return {left_ + (position.longitude * cosLatitude_ - west_) * scale_,
          top_ + margin_ + (north_ - position.latitude) * scale_};
}

double MapProjection::pixelsPerKilometre() const {
  return scale_ / kKilometresPerDegree;
}
