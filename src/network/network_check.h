// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Network;
struct StationList;

// What is worth knowing about a network before planning on it: the stations that are cut off
// from the rest, and the signs of a mistake in the links or the names. Node and station
// numbers are node indexes and indexes into the network's StationList.

struct NodeLink {
  int from = 0;
  int to = 0;
};

// Station names that are equal without regard to case but spelled differently; the program
// takes them for one station.
struct CaseVariants {
  int station = 0;                     // as listed
  std::vector<std::string> spellings;  // each once, in node order
  std::vector<int> nodes;              // every node of the station
};

struct LongName {
  enum class Kind { Node, Type } kind = Kind::Node;
  int index = 0;
};

struct NetworkCheck {
  // Strongly connected components of the stations, a link from a node of one station to a node
  // of another joining the two stations one way.
  int componentCount = 0;
  int largestComponent = 0;           // stations in the largest component
  std::vector<int> outside;           // stations outside it, in list order
  std::vector<int> unlinked;          // nodes with no link to or from another node
  std::vector<NodeLink> zeroLinks;    // links of 0 seconds
  std::vector<NodeLink> oneWayLinks;  // links between two nodes without a link back
  std::vector<CaseVariants> caseVariants;
  std::vector<LongName> longNames;  // names of 99 characters, the most a name may hold
};

// Of several components of the largest size, the one holding the station that comes first in
// the list counts as the largest. Findings are in node order (links: by from, then to).
NetworkCheck CheckNetwork(const Network& network, const StationList& stations);
