// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

class Network;

// One leg of a route: a maximal run of consecutive route nodes whose line parts (the type part
// of the node name, compared with NamesEqual) are equal. `first` and `last` are positions in the
// route in travel order; a change of line lies between one leg's last node and the next leg's
// first.
struct RouteLeg {
  int first = 0;
  int last = 0;
};

// The legs of a route given in travel order; none for an empty route.
std::vector<RouteLeg> SplitIntoLegs(const Network& network, const std::vector<int16_t>& nodes);
