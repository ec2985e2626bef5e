// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "network/link_index.h"
#include "network/link_matrix.h"
#include "network/station_index.h"

class Network;

// A link matrix that everyone reads (cells[i][j]) and only its network writes, through the
// setters that keep the link index in step with it.
class LinkCells {
 public:
  const int16_t* operator[](int row) const { return matrix_[row]; }
  int size() const { return matrix_.size(); }
  int stride() const { return matrix_.stride(); }

 private:
  friend class Network;
  LinkMatrix matrix_;
};

// The in-memory rail network: nodes with their names, the directed link matrices (time and
// type), the types with their speeds, the route search's working storage and the
// first-of-station flags. A plain record: other modules read the fields directly and write only
// the search storage and type names and speeds; link cells change through SetLinkTime and
// SetLinkType. Beside the matrices the network keeps every node's outgoing links in a link index
// and every node's station in a station index, both kept in step by its operations.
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

  // Drops the most recently appended nodes, as a search that appends temporary nodes does.
  // Storage is kept, and the next AppendNode clears what the dropped node held.
  void DropLastNodes(int count);

  // Room for `capacity` nodes in the matrices, so that appending up to them copies no matrix.
  void ReserveNodes(int capacity);

  // The link from `from` to `to`: its time (negative: no link) and its type. Both are nodes of
  // the network. O(links of `from`).
  void SetLinkTime(int from, int to, int16_t time);
  void SetLinkType(int from, int to, int16_t type);

  // The links that leave `node` (time 0 or more), in ascending target order.
  std::span<const IndexedLink> LinksFrom(int node) const { return links_.From(node); }
  const LinkIndex& linkIndex() const { return links_; }
  const StationIndex& stations() const { return stations_; }
  // Heap bytes of the link index and of the station index.
  size_t LinkIndexBytes() const { return links_.Bytes(); }
  size_t StationIndexBytes() const { return stations_.Bytes(); }

  // Filling a whole network of n nodes row by row, as the file reader does. BeginRows sizes the
  // matrices to n x n with room for two more nodes: storage for every row at once, or with
  // RowStorage::AsFilled only as rows are filled (input of unknown size). FillRow(i, fill)
  // calls fill(times, types) to write all n cells of row i, then indexes the row's links;
  // AddFilledNode then names node i. EndRows makes the n nodes the network's.
  enum class RowStorage { Whole, AsFilled };
  void BeginRows(int n, RowStorage storage);
  template <class Fill>
  void FillRow(int node, Fill&& fill);
  void AddFilledNode(std::string name);
  void EndRows();

  // Lowest index whose name (type) or station name (node) equals the given text, or -1.
  int16_t FindType(std::string_view name) const;
  int16_t FindStationNode(std::string_view station) const;
  // Recomputes firstOfStation for every node: 1 where no lower node has the same station name.
  void MarkFirstOfStation();

  int16_t nodeCount = 0;
  std::vector<std::string> nodeNames;
  LinkCells linkTime;  // linkTime[i][j]: seconds from i to j; negative means no link
  LinkCells linkType;  // linkType[i][j]: type index of that link
  std::vector<int16_t> searchDistance;
  std::vector<int16_t> searchSettled;
  int16_t typeCount = 0;
  std::vector<std::string> typeNames;
  std::vector<uint16_t> typeSpeed;
  // Grows with the network (there is no fixed capacity of 1000 flags).
  std::vector<int16_t> firstOfStation;
  // Working storage that the route search keeps between its searches on this network, so that
  // a search allocates nothing; of the search's own type, and touched by nothing else.
  std::shared_ptr<void> searchStorage;

 private:
  LinkIndex links_;
  StationIndex stations_;
};

template <class Fill>
void Network::FillRow(int node, Fill&& fill) {
  linkTime.matrix_.ProvideRows(node + 1);
  linkType.matrix_.ProvideRows(node + 1);
  fill(linkTime.matrix_[node], linkType.matrix_[node]);
  links_.SetRow(node, linkTime[node], linkTime.size());
}
