// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/network.h"

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "network/cell_store.h"
#include "network/node_names.h"
#include "support/network_compare.h"
#include "support/random_network.h"
#include "text/name_compare.h"

namespace {

// Exercises the network's node list, type list and link matrices, the sparse cell store, and the
// seeded generator that supplies networks to compare. The network tests grow a Network by
// appending, write links through setters and read them back as linkTime[i][j], where -1 stands for
// no link and type 0 for no type. The CellStore tests drive the store directly beside a plain
// matrix that receives the same writes. Random data comes from fixed seeds, so a failing case can
// be repeated from the trace it prints.
TEST(NetworkTest, EmptyNetworkHasNoNodesAndNoTypes) {
  const Network network;
  EXPECT_EQ(network.nodeCount, 0);
  EXPECT_EQ(network.typeCount, 0);
  EXPECT_TRUE(network.nodeNames.empty());
  EXPECT_TRUE(network.typeNames.empty());
  EXPECT_EQ(network.FindStationNode("Ash"), -1);
}

TEST(NetworkTest, FirstNodeIsOneByOneWithoutLinks) {
  Network network;
  network.AppendNode("Ash (Red)");
  ASSERT_EQ(network.nodeCount, 1);
  EXPECT_EQ(network.nodeNames[0], "Ash (Red)");
  EXPECT_EQ(network.linkTime[0][0], -1);
  EXPECT_EQ(network.linkType[0][0], 0);
  EXPECT_EQ(network.searchDistance[0], 0);
  EXPECT_EQ(network.searchSettled[0], 0);
}

// Appending to networks of many sizes crosses every growth of the matrix storage.
TEST(NetworkTest, AppendKeepsEveryLinkAndAddsAnEmptyRowAndColumn) {
  RandomNetworkOptions options = AwkwardNetworkOptions(0);
  for (int n : {1, 2, 3, 4, 7, 10, 16, 33}) {
    SCOPED_TRACE("nodes " + std::to_string(n));
    options.nodeCount = n;
    options.stationCount = n;
    Network network = RandomNetwork(static_cast<uint32_t>(n), options);
    // The same seed and options give an equal network, so this second one serves as the picture of
    // the first before the append.
    const Network before = RandomNetwork(static_cast<uint32_t>(n), options);
    // Marks other than 0 show whether an append resets the search arrays; index 0 exists even at
    // the smallest size, 1.
    network.searchDistance[0] = 77;
    network.searchSettled[0] = 1;

    network.AppendNode("New (X)");
    ASSERT_EQ(network.nodeCount, n + 1);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        ASSERT_EQ(network.linkTime[i][j], before.linkTime[i][j]) << i << "," << j;
        ASSERT_EQ(network.linkType[i][j], before.linkType[i][j]) << i << "," << j;
      }
    }
    // The loop runs through k = n, so the new node's cell to itself is checked too.
    for (int k = 0; k <= n; ++k) {
      EXPECT_EQ(network.linkTime[n][k], -1) << "row entry " << k;
      EXPECT_EQ(network.linkType[n][k], 0) << "row entry " << k;
      EXPECT_EQ(network.linkTime[k][n], -1) << "column entry " << k;
      EXPECT_EQ(network.linkType[k][n], 0) << "column entry " << k;
    }
    EXPECT_EQ(network.nodeNames[n], "New (X)");
    EXPECT_EQ(network.searchDistance[n], 0);
    EXPECT_EQ(network.searchSettled[n], 0);
    EXPECT_EQ(network.searchDistance[0], 77) << "older search values are kept";
    EXPECT_EQ(network.searchSettled[0], 1);
  }
}

TEST(NetworkTest, EqualNamesGiveDistinctNodesAndTypes) {
  Network network;
  network.AppendNode("Ash (Red)");
  network.AppendNode("Ash (Red)");
  network.SetLinkTime(0, 1, 5);
  EXPECT_EQ(network.nodeCount, 2);
  // Links have a direction: the time written from 0 to 1 leaves the way back at -1.
  EXPECT_EQ(network.linkTime[1][0], -1);

  network.AppendType("Red", 100);
  network.AppendType("Blue", 7);
  // Only the case differs from the first type, yet it gets its own index. The speed 65535 must
  // come back unchanged, which a signed 16-bit field could not do.
  network.AppendType("red", 65535);
  ASSERT_EQ(network.typeCount, 3);
  EXPECT_EQ(network.typeNames[0], "Red");
  EXPECT_EQ(network.typeSpeed[0], 100);
  EXPECT_EQ(network.typeNames[1], "Blue");
  EXPECT_EQ(network.typeSpeed[1], 7);
  EXPECT_EQ(network.typeNames[2], "red");
  EXPECT_EQ(network.typeSpeed[2], 65535);
}

// The search's temporary nodes leave links behind in their rows and columns; the next node
// appended at their index must not inherit any of them.
TEST(NetworkTest, NodeAppendedAfterDropHasNoLinksOfTheDroppedNode) {
  Network network = RandomNetwork(5, RandomNetworkOptions{.nodeCount = 6});
  const Network before = RandomNetwork(5, RandomNetworkOptions{.nodeCount = 6});
  // With six nodes present, these two get the indices 6 and 7 used below.
  network.AppendNode("Start");
  network.AppendNode("End");
  // Fills row 6 and column 7. Column 7 also has cells in rows 0 to 5, which outlive the drop, so
  // dropping the last rows alone would leave stale cells behind in the kept ones.
  for (int i = 0; i < 8; ++i) {
    network.SetLinkTime(6, i, 0);
    network.SetLinkType(6, i, 3);
    network.SetLinkTime(i, 7, 0);
    network.SetLinkType(i, 7, 4);
  }
  network.DropLastNodes(2);
  ASSERT_EQ(network.nodeCount, 6);
  EXPECT_TRUE(SameNetwork(before, network));

  network.AppendNode("Fen (Red)");
  network.AppendNode("Oak (Red)");
  ASSERT_EQ(network.nodeCount, 8);
  EXPECT_EQ(network.nodeNames[6], "Fen (Red)");
  EXPECT_EQ(network.nodeNames[7], "Oak (Red)");
  for (int i = 0; i < 8; ++i) {
    for (int node : {6, 7}) {
      EXPECT_EQ(network.linkTime[node][i], -1) << node << " row " << i;
      EXPECT_EQ(network.linkType[node][i], 0) << node << " row " << i;
      EXPECT_EQ(network.linkTime[i][node], -1) << node << " column " << i;
      EXPECT_EQ(network.linkType[i][node], 0) << node << " column " << i;
    }
  }
}

// Appending must cost nothing in proportion to the square of the node count: nodes without
// links take a few bytes each, links a few bytes more.
TEST(NetworkTest, StorageFollowsTheNodesAndLinksNotTheirSquare) {
  Network network;
  for (int i = 0; i < 3000; ++i) network.AppendNode("N (X)");
  const size_t unlinked = network.linkTime.Bytes() + network.linkType.Bytes();
  // The limit is 600,000 bytes for both matrices. Full storage would need 9,000,000 cells of two
  // bytes, 18 MB, for the times alone.
  EXPECT_LT(unlinked, size_t{3000} * 200);
  // Each of the 2999 steps sets three cells, two times and one type. That makes 8997 cells, the 3
  // * 2999 in the limit below, at 32 bytes each.
  for (int i = 1; i < 3000; ++i) {
    network.SetLinkTime(i - 1, i, 60);
    network.SetLinkTime(i, i - 1, 60);
    // The type is set only from the higher index to the lower, so the opposite cell must still
    // read 0 at the end.
    network.SetLinkType(i, i - 1, 1);
  }
  const size_t linked = network.linkTime.Bytes() + network.linkType.Bytes();
  EXPECT_LT(linked - unlinked, size_t{3 * 2999} * 32);
  EXPECT_EQ(network.linkTime[2998][2999], 60);
  EXPECT_EQ(network.linkType[2999][2998], 1);
  EXPECT_EQ(network.linkType[2998][2999], 0);
}

TEST(NetworkTest, TypeCountStopsAtTheSixteenBitLimit) {
  Network network;
  for (int k = 0; k < 32767; ++k) network.AppendType("T", 1);
  EXPECT_EQ(network.typeCount, 32767);
  // The refused append must leave both the count and the name list as they were, so the two stay
  // in step.
  EXPECT_THROW(network.AppendType("T", 1), std::length_error);
  EXPECT_EQ(network.typeCount, 32767);
  EXPECT_EQ(network.typeNames.size(), 32767u);
}

// The cell store against a plain vector-of-rows model, through random sequences of appends,
// writes anywhere (the never-set value among them, so rows fill up, turn dense and thin out
// again), drops of the last rows and columns, and whole rows replaced as the file reader does:
// a stale cell from before a drop, a lost cell at a change of a row's form, or a column that
// is not never-set after an append shows up here.
TEST(CellStoreTest, EveryCellReadsAsAPlainMatrixWouldHoldIt) {
  using Model = std::vector<std::vector<int16_t>>;
  // These are the values that linkTime and linkType show for a cell nobody wrote.
  for (const int16_t unset : {int16_t{-1}, int16_t{0}}) {
    for (uint32_t seed = 0; seed < 40; ++seed) {
      SCOPED_TRACE("unset " + std::to_string(unset) + ", seed " + std::to_string(seed));
      std::mt19937 random(seed);
      // Gives 0 to limit - 1. The limit must be at least 1, which is why callers first make sure
      // that the matrix is not empty.
      const auto below = [&random](int limit) {
        return std::uniform_int_distribution<int>(0, limit - 1)(random);
      };
      CellStore store(unset);
      Model model;
      for (int step = 0; step < 400; ++step) {
        const int n = store.size();
        // Of twelve outcomes, 0 and 1 drop, 2 replaces a row, 3 to 5 append, and the rest only
        // write cells. On an empty store 0 to 2 fall through to the append, so the sequence cannot
        // get stuck at size zero.
        const int choice = below(12);
        if (choice < 2 && n > 0) {  // drop nodes after writing into them
          // Asks for one to three rows but no more than there are, so the new size never goes
          // below zero.
          const int dropped = std::min(n, 1 + below(3));
          store.Shrink(n - dropped);
          model.resize(static_cast<size_t>(n - dropped));
          for (auto& row : model) row.resize(static_cast<size_t>(n - dropped));
        } else if (choice == 2 && n > 0) {  // a row read from a file, sparse or mostly set
          const int row = below(n);
          // A step of 1 sets the whole row, 2 every other cell and 3 every third, beginning with
          // column 0. The cells are listed by ascending column.
          const int every = 1 + below(3);
          std::vector<StoredCell> cells;
          for (int j = 0; j < n; ++j) {
            // SetRow replaces the row, so cells missing from the list must lose their old values
            // in the model as well.
            model[row][j] = unset;
            if (j % every != 0) continue;
            cells.push_back({static_cast<int16_t>(j), static_cast<int16_t>(500 + j)});
            model[row][j] = cells.back().value;
          }
          store.SetRow(row, cells);
        } else if (choice < 6) {
          store.Append();
          for (auto& row : model) row.push_back(unset);
          model.emplace_back(static_cast<size_t>(n + 1), unset);
        }
        const int size = store.size();
        ASSERT_EQ(size, static_cast<int>(model.size())) << "step " << step;
        for (int k = 0; k < 6 && size > 0; ++k) {
          const int i = below(size);
          const int j = below(size);
          // About one write in three puts the unset value back. The others use 1000 to 1399, while
          // rows set whole use 500 plus the column, at most 899 here, so a wrong value tells where
          // it came from.
          const auto value = static_cast<int16_t>(below(3) == 0 ? unset : 1000 + step);
          store.Set(i, j, value);
          model[i][j] = value;
        }
        // One buffer serves all rows, so a cell that Expand fails to write shows the previous
        // row's value.
        std::vector<int16_t> expanded(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i) {
          store.Expand(i, expanded.data());
          ASSERT_EQ(expanded, model[i]) << "step " << step << " row " << i;
          // Starts as unset everywhere, so a set cell that the visit skips differs from the model.
          std::vector<int16_t> visited(static_cast<size_t>(size), unset);
          int last = -1;
          store.ForEachSet(i, [&](int column, int16_t value) {
            EXPECT_GT(column, last) << "columns ascend";
            last = column;
            EXPECT_NE(value, unset);
            visited[column] = value;
          });
          ASSERT_EQ(visited, model[i]) << "step " << step << " row " << i;
          for (int j = 0; j < size; ++j) {
            ASSERT_EQ(store.Get(i, j), model[i][j]) << "step " << step << " cell " << i << "," << j;
          }
        }
      }
    }
  }
}

// A row whose cells are all set costs what a dense matrix row costs, plus a little.
TEST(CellStoreTest, AFullRowCostsNoMoreThanADenseRow) {
  constexpr int kSize = 4000;
  CellStore store(-1);
  for (int i = 0; i < kSize; ++i) store.Append();
  const size_t empty = store.Bytes();
  for (int j = 0; j < kSize; ++j) store.Set(0, j, static_cast<int16_t>(j));
  // 4000 cells of two bytes are 8000 bytes, and the extra quarter allows 10,000.
  EXPECT_LE(store.Bytes() - empty, size_t{kSize} * sizeof(int16_t) * 5 / 4);
  std::vector<StoredCell> cells;
  for (int j = 0; j < kSize; ++j) cells.push_back({static_cast<int16_t>(j), 7});
  store.SetRow(1, cells);
  // Two full rows may take 20,000 bytes together, whether filled cell by cell or at once.
  EXPECT_LE(store.Bytes() - empty, size_t{2 * kSize} * sizeof(int16_t) * 5 / 4);
  EXPECT_EQ(store.Get(1, kSize - 1), 7);
  EXPECT_EQ(store.Get(0, kSize - 1), kSize - 1);
}

TEST(RandomNetworkTest, SameSeedGivesSameNetwork) {
  const RandomNetworkOptions options = AwkwardNetworkOptions(20);
  const Network a = RandomNetwork(42, options);
  const Network b = RandomNetwork(42, options);
  EXPECT_TRUE(SameNetwork(a, b));
  // Guards against a generator that ignores its seed, which would pass the check above.
  EXPECT_FALSE(SameNetwork(a, RandomNetwork(43, options)));
}

TEST(RandomNetworkTest, AwkwardOptionsGiveTheAwkwardFeatures) {
  const RandomNetworkOptions options = AwkwardNetworkOptions(30);
  int zeroLinks = 0;
  int switchedOff = 0;
  int startEnd = 0;
  int firstHalfIntoSecond = 0;
  // The counts are summed over twenty networks, since a single one need not show every feature.
  for (uint32_t seed = 0; seed < 20; ++seed) {
    const Network network = RandomNetwork(seed, options);
    ASSERT_EQ(network.nodeCount, 30);
    ASSERT_EQ(network.typeCount, 3);
    for (int i = 0; i < network.nodeCount; ++i) {
      const std::string& name = network.nodeNames[i];
      ASSERT_LE(name.size(), 99u);
      const std::string station = FoldName(SplitNodeName(name, NamePart::Station));
      if (station == "start" || station == "end") ++startEnd;
      for (int j = 0; j < network.nodeCount; ++j) {
        const int16_t t = network.linkTime[i][j];
        if (t == 0) ++zeroLinks;
        // Times below -1 are counted apart from -1, which is a link that does not exist.
        if (t < -1) ++switchedOff;
        // Nodes 0 to 14 form the first half. If no usable link leaves it for the second, no longer
        // path can do so either.
        if (t >= 0 && i < 15 && j >= 15) ++firstHalfIntoSecond;
      }
    }
  }
  EXPECT_GT(zeroLinks, 0);
  EXPECT_GT(switchedOff, 0);
  EXPECT_GT(startEnd, 0);
  EXPECT_EQ(firstHalfIntoSecond, 0) << "the second half is unreachable from the first";
}

}  // namespace
