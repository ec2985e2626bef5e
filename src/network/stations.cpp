// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/stations.h"

#include <unordered_set>

#include "network/network.h"
#include "network/node_names.h"
#include "text/name_compare.h"

// Marks the first node of each station, comparing station names by their folded bytes in a hash
// set.
std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(FoldNameChar(static_cast<unsigned char>(c)));
  return folded;
}

void Network::MarkFirstOfStation() {
  firstOfStation.assign(nodeCount, 0);
  std::unordered_set<std::string> seen;
  for (int i = 0; i < nodeCount; ++i) {
    // insert yields true only for a new key, so the lowest index wins.
    const bool first = seen.insert(FoldName(SplitNodeName(nodeNames[i], NamePart::Station))).second;
    firstOfStation[i] = first ? 1 : 0;
  }
}
