// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "network/network.h"

// Small networks written out in a test: node names, links by node index, type names.

enum class Direction { OneWay, BothWays };

struct Link {
  int from;
  int to;
  int16_t time;
  Direction direction = Direction::BothWays;
};

// A network of the nodes `names` in order, the links `links` (both ways unless a link says
// otherwise) and the types `types` (speed 100 each). The stations are not marked.
Network BuildNetwork(const std::vector<std::string>& names, const std::vector<Link>& links = {},
                     const std::vector<std::string>& types = {});
