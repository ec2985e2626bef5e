// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "map/map_projection.h"

struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  // Boxes that merely touch do not overlap.
  bool Overlaps(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  bool Inside(const Box& outer) const {
    return left >= outer.left && right <= outer.right && top >= outer.top && bottom <= outer.bottom;
  }
};

enum class LabelMode { Auto, All, None };

// A station's name to place beside its dot.
struct LabelRequest {
  int station = 0;
  MapPoint dot;
  double width = 0;  // of the text, estimated
  double height = 0;
  double dotRadius = 0;  // the label keeps clear of its own dot
  int priority = 0;      // larger first: the station's number of lines
  bool forced = false;   // always labelled (the stations of a route)
};

struct PlacedLabel {
  int station = 0;
  Box box;
};

// Where the labels go. None: nowhere. All: every label right of its dot. Auto: forced labels
// first, then by priority (ties in the order given), each at the first of eight positions around
// its dot that lies inside `bounds` and overlaps no label placed before and no dot; a label
// without such a position is left out, a forced one then takes the first position that overlaps
// no other label, else the one right of its dot.
std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelRequest>& requests,
                                     const std::vector<Box>& dots, const Box& bounds,
                                     LabelMode mode);
