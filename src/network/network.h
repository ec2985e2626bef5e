// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "network/cell_store.h"
#include "network/link_index.h"
#include "network/station_index.h"

// A link matrix that everyone reads (cells[i][j]) and only its network writes, through the
// setters that keep the link index in step with it. Cells that were never set read as the
// matrix's never-set value: -1 for times, 0 for types.
class LinkCells {
 public:
  explicit LinkCells(int16_t unset) : store_(unset) {}

  // One row, for reading its cells: row[j].
  class Row {
   public:
    int16_t operator[](int column) const { return store_->Get(row_, column); }

   private:
    friend class LinkCells;
    Row(const CellStore* store, int row) : store_(store), row_(row) {}
    const CellStore* store_;
    int row_;
  };
  Row operator[](int row) const { return {&store_, row}; }
  int size() const { return store_.size(); }
  // What a cell that was never set reads as.
  int16_t unset() const { return store_.unset(); }

  // Calls visit(column, value) for every cell of `row` that was set to something other than
  // the never-set value, in ascending column order.
  template <class Visit>
  void ForEachSet(int row, Visit&& visit) const {
    store_.ForEachSet(row, std::forward<Visit>(visit));
  }
  // Writes every cell of `row` into out[0..size()).
  void Expand(int row, int16_t* out) const { store_.Expand(row, out); }
  // Heap bytes the cells take.
  size_t Bytes() const { return store_.Bytes(); }

 private:
  friend class Network;
  CellStore store_;
};

// The in-memory rail network: nodes with their names, the directed link matrices (time and
// type), the types with their speeds, the route search's working storage and the
// first-of-station flags. A plain record: other modules read the fields directly and write only
// the search storage and type names and speeds; link cells change through SetLinkTime and
// SetLinkType. Beside the matrices the network keeps every node's outgoing links in a link index
// and every node's station in a station index, both kept in step by its operations.
class Network {
 public:
  // The most nodes a network holds, in memory and in a network file: the count is signed
  // 16-bit, and the route search numbers its two temporary nodes after the network's own.
  static constexpr int maxNodes = 32765;

  Network();

  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;
  Network(Network&&) = default;
  Network& operator=(Network&&) = default;

  // Adds a node without links in either direction; its index is nodeCount - 1 afterwards.
  // Throws std::length_error when the node count would pass 32767; callers that add nodes for
  // the user or from a file check maxNodes first.
  void AppendNode(std::string_view name);
  // Throws std::length_error when the type count would pass 32767.
  void AppendType(std::string_view name, uint16_t speed);

  // Drops the most recently appended nodes. Storage is kept, and the next AppendNode clears what
  // the dropped node held.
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

  // Filling a whole network of n nodes row by row, as the file reader does: BeginRows makes n
  // rows without cells; SetRow(i, times, types) gives row i its set cells (ascending columns,
  // none holding the never-set value) and indexes its links; AddFilledNode then names node i,
  // or AddFilledNodes names all n at once with their station index built from those names.
  // EndRows makes the n nodes the network's.
  void BeginRows(int n);
  void SetRow(int node, std::span<const StoredCell> times, std::span<const StoredCell> types);
  void AddFilledNode(std::string name);
  void AddFilledNodes(std::vector<std::string> names, StationIndex stations);
  void EndRows();

  // Lowest index whose name (type) or station name (node) equals the given text, or -1.
  int16_t FindType(std::string_view name) const;
  int16_t FindStationNode(std::string_view station) const;
  // Recomputes firstOfStation for every node: 1 where no lower node has the same station name.
  void MarkFirstOfStation();

  int16_t nodeCount = 0;
  std::vector<std::string> nodeNames;
  LinkCells linkTime{-1};  // linkTime[i][j]: seconds from i to j; negative means no link
  LinkCells linkType{0};   // linkType[i][j]: type index of that link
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
  // The same for the route search under route options.
  std::shared_ptr<void> optionSearchStorage;

 private:
  LinkIndex links_;
  StationIndex stations_;
};
