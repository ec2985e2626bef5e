#include "network/network.h"

#include <cassert>
#include <limits>
#include <stdexcept>

#include "network/node_names.h"
#include "text/name_compare.h"

Network::Network() = default;

void Network::AppendNode(std::string_view name) {
  if (nodeCount >= std::numeric_limits<int16_t>::max()) {
    throw std::length_error("the network holds at most " + std::to_string(maxNodes) + " nodes");
  }
  linkTime.Append(-1);
  linkType.Append(0);
  nodeNames.resize(nodeCount);
  nodeNames.emplace_back(name);
  // A new node has no search result yet: distance 0, not settled.
  searchDistance.resize(nodeCount);
  searchDistance.push_back(0);
  searchSettled.resize(nodeCount);
  searchSettled.push_back(0);
  ++nodeCount;
}

void Network::AppendType(std::string_view name, uint16_t speed) {
  if (typeCount == std::numeric_limits<int16_t>::max()) {
    throw std::length_error("the network holds at most 32767 types");
  }
  typeNames.emplace_back(name);
  typeSpeed.push_back(speed);
  ++typeCount;
}

void Network::DropLastNodes(int count) {
  assert(count >= 0 && count <= nodeCount && "dropping more nodes than the network has");
  nodeCount = static_cast<int16_t>(nodeCount - count);
  nodeNames.resize(nodeCount);
  linkTime.Shrink(nodeCount);
  linkType.Shrink(nodeCount);
}

int16_t Network::FindType(std::string_view name) const {
  for (int16_t k = 0; k < typeCount; ++k) {
    if (NamesEqual(typeNames[k], name)) return k;
  }
  return -1;
}

int16_t Network::FindStationNode(std::string_view station) const {
  for (int16_t i = 0; i < nodeCount; ++i) {
    if (NamesEqual(SplitNodeName(nodeNames[i], NamePart::Station), station)) return i;
  }
  return -1;
}
