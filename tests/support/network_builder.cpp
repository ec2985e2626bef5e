// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/network_builder.h"

// Appends the nodes before the links, whose indexes count the names from 0. A BothWays link is set
// a second time with its ends swapped, with the same time in both directions.
Network BuildNetwork(const std::vector<std::string>& names, const std::vector<Link>& links,
                     const std::vector<std::string>& types) {
  Network network;
  for (const std::string& name : names) network.AppendNode(name);
  for (const Link& link : links) {
    network.SetLinkTime(link.from, link.to, link.time);
    if (link.direction == Direction::BothWays) network.SetLinkTime(link.to, link.from, link.time);
  }
  for (const std::string& type : types) network.AppendType(type, 100);
  return network;
}
