// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// Positions on the picture, in pixels from its top left corner.
struct MapPoint {
  double x = 0;
  double y = 0;
};

struct GeoPosition {
  double latitude = 0;
  double longitude = 0;
};

// An equirectangular projection fitted to a picture's width: x = longitude x cos(mean
// latitude), y = -latitude (north up), scaled so that the positions span the width less a margin
// on either side, and placed `top` pixels down. A network much taller than wide is fitted to
// twice the width in height instead, centred across. Positions that all coincide lie in the
// middle.
class MapProjection {
 public:
  MapProjection(const std::vector<GeoPosition>& positions, double width, double margin, double top);

  MapPoint Project(GeoPosition position) const;
  // The height of the fitted area, margins included.
  double height() const { return height_; }
  double pixelsPerKilometre() const;

 private:
  double cosLatitude_ = 1;
  double scale_ = 1;  // pixels per projected degree
  double west_ = 0;   // projected x of the left edge of the drawing
  double north_ = 0;  // latitude of its top edge
  double left_ = 0;   // pixels
  double top_ = 0;
  double margin_ = 0;
  double height_ = 0;
};
