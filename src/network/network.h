#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "network/link_matrix.h"

// The in-memory rail network: nodes with their names, the directed link matrices (time and
// type), the types with their speeds, the route search's working storage and the
// first-of-station flags. A plain record: other modules read the fields directly and write only
// link cells, the search storage and type names and speeds.
class Network {
 public:
  // The node count is signed 16-bit and a route search appends two temporary nodes.
  static constexpr int maxNodes = 32765;

  Network();

  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;
  Network(Network&&) = default;
  Network& operator=(Network&&) = default;

  // Adds a node without links in either direction; its index is nodeCount - 1 afterwards.
  // Throws std::length_error when the node count would pass 32767, which only the search's two
  // temporary nodes may reach; callers that add nodes for the user check maxNodes first.
  void AppendNode(std::string_view name);
  // Throws std::length_error when the type count would pass 32767.
  void AppendType(std::string_view name, uint16_t speed);

  // Drops the most recently appended nodes; only the route search does this, for its two
  // temporary nodes. Storage is kept, and the next AppendNode clears what the dropped node held.
  void DropLastNodes(int count);

  // Lowest index whose name (type) or station name (node) equals the given text, or -1.
  int16_t FindType(std::string_view name) const;
  int16_t FindStationNode(std::string_view station) const;
  // Recomputes firstOfStation for every node: 1 where no lower node has the same station name.
  void MarkFirstOfStation();

  int16_t nodeCount = 0;
  std::vector<std::string> nodeNames;
  LinkMatrix linkTime;  // linkTime[i][j]: seconds from i to j; negative means no link
  LinkMatrix linkType;  // linkType[i][j]: type index of that link
  std::vector<int16_t> searchDistance;
  std::vector<int16_t> searchSettled;
  int16_t typeCount = 0;
  std::vector<std::string> typeNames;
  std::vector<uint16_t> typeSpeed;
  // Grows with the network (there is no fixed capacity of 1000 flags).
  std::vector<int16_t> firstOfStation;
};
