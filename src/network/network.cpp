// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/network.h"

#include <cassert>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include "network/node_names.h"
#include "text/name_compare.h"

// Keeps the link matrices, the link index, the node names and the station index in step while a
// network grows, shrinks or is filled in bulk. Nodes come either one at a time through AppendNode
// or as whole rows: BeginRows, then SetRow and the names, then EndRows. During such a filling
// nodeCount stays 0 and is set only at the end. Link times go to both the matrix and the link
// index, types to the matrix alone.
Network::Network() = default;

void Network::AppendNode(std::string_view name) {
  // Tested before anything is changed, so a refused node leaves the network as it was.
  if (nodeCount >= std::numeric_limits<int16_t>::max()) {
    throw std::length_error("the network holds at most " + std::to_string(maxNodes) + " nodes");
  }
  linkTime.store_.Append();
  linkType.store_.Append();
  links_.AppendNode();
  nodeNames.resize(nodeCount);
  nodeNames.emplace_back(name);
  stations_.Append(name);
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
  const auto remaining = static_cast<int16_t>(nodeCount - count);
  // Highest node first, since the station index can only drop its last node and may look up the
  // station by that node's name; the names must therefore still be here.
  for (int node = nodeCount - 1; node >= remaining; --node) stations_.DropLast(nodeNames[node]);
  // The search vectors keep their length: after dropping 2 of 5 nodes they still hold 5 entries,
  // and the next AppendNode cuts them to 3 before pushing.
  nodeCount = remaining;
  nodeNames.resize(nodeCount);
  linkTime.store_.Shrink(nodeCount);
  linkType.store_.Shrink(nodeCount);
  links_.DropNodes(nodeCount);
}

void Network::ReserveNodes(int capacity) {
  linkTime.store_.Reserve(capacity);
  linkType.store_.Reserve(capacity);
  links_.Reserve(capacity);
  stations_.Reserve(capacity);
}

void Network::SetLinkTime(int from, int to, int16_t time) {
  assert(from >= 0 && from < nodeCount && to >= 0 && to < nodeCount && "link out of range");
  linkTime.store_.Set(from, to, time);
  links_.Set(from, to, time);
}

void Network::SetLinkType(int from, int to, int16_t type) {
  assert(from >= 0 && from < nodeCount && to >= 0 && to < nodeCount && "link out of range");
  linkType.store_.Set(from, to, type);
}

void Network::BeginRows(int n) {
  assert(nodeCount == 0 && n >= 0 && "rows are filled into an empty network");
  linkTime.store_.Resize(n);
  linkType.store_.Resize(n);
  nodeNames.reserve(static_cast<size_t>(n));
  links_.Reserve(n);
  for (int i = 0; i < n; ++i) links_.AppendNode();
}

void Network::SetRow(int node, std::span<const StoredCell> times,
                     std::span<const StoredCell> types) {
  linkTime.store_.SetRow(node, times);
  linkType.store_.SetRow(node, types);
  links_.SetRow(node, times);
}

void Network::AddFilledNode(std::string name) {
  // The index reads the name first, because the move below takes the string's contents away.
  stations_.Append(name);
  nodeNames.push_back(std::move(name));
}

void Network::AddFilledNodes(std::vector<std::string> names, StationIndex stations) {
  assert(nodeNames.empty() && stations.size() == static_cast<int>(names.size()) &&
         "names of all nodes, with their stations");
  nodeNames = std::move(names);
  stations_ = std::move(stations);
}

void Network::EndRows() {
  // Taken from the matrix, as nodeCount is still 0 here.
  const int n = linkTime.size();
  assert(static_cast<int>(nodeNames.size()) == n && "a row without its node's name");
  links_.ShrinkToFit();
  linkTime.store_.ShrinkToFit();
  linkType.store_.ShrinkToFit();
  nodeCount = static_cast<int16_t>(n);
  searchDistance.assign(static_cast<size_t>(n), 0);
  searchSettled.assign(static_cast<size_t>(n), 0);
}

int16_t Network::FindType(std::string_view name) const {
  for (int16_t k = 0; k < typeCount; ++k) {
    if (NamesEqual(typeNames[k], name)) return k;
  }
  return -1;
}

int16_t Network::FindStationNode(std::string_view station) const {
  return stations_.Find(station);
}

void Network::MarkFirstOfStation() {
  firstOfStation.assign(nodeCount, 0);
  std::unordered_set<std::string> seen;
  for (int i = 0; i < nodeCount; ++i) {
    // The insertion succeeds only for a folded name not met before: with "Elm Road (Blue)" as node
    // 0 and "Elm Road (Red)" as node 4, node 0 gets 1 and node 4 gets 0.
    const bool first = seen.insert(FoldName(SplitNodeName(nodeNames[i], NamePart::Station))).second;
    firstOfStation[i] = first ? 1 : 0;
  }
}
