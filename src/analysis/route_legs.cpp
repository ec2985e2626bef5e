// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/route_legs.h"

#include <string>

#include "network/network.h"
#include "network/node_names.h"
#include "text/name_compare.h"

// Walks the nodes once, comparing each line part with that of the current leg and either opening a
// new leg or moving its end; lines A, A, B give legs 0-1 and 2-2.
std::vector<RouteLeg> SplitIntoLegs(const Network& network, const std::vector<int16_t>& nodes) {
  std::vector<RouteLeg> legs;
  std::string line;
  for (size_t k = 0; k < nodes.size(); ++k) {
    std::string part = SplitNodeName(network.nodeNames[nodes[k]], NamePart::Type);
    const int position = static_cast<int>(k);
    if (legs.empty() || !NamesEqual(part, line)) {
      legs.push_back({position, position});
      line = std::move(part);
      continue;
    }
    legs.back().last = position;
  }
  return legs;
}
