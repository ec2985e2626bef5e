// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/network.h"

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "network/cell_allocator.h"
#include "network/link_matrix.h"
#include "network/node_names.h"
#include "network/stations.h"
#include "support/network_compare.h"
#include "support/random_network.h"

namespace {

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
    const Network before = RandomNetwork(static_cast<uint32_t>(n), options);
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
  EXPECT_EQ(network.linkTime[1][0], -1);

  network.AppendType("Red", 100);
  network.AppendType("Blue", 7);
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
  network.AppendNode("Start");
  network.AppendNode("End");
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

// Appending must not copy the whole matrix each time: storage grows geometrically.
TEST(NetworkTest, AppendingGrowsStorageGeometrically) {
  Network network;
  int growths = 0;
  int stride = network.linkTime.stride();
  for (int i = 0; i < 3000; ++i) {
    network.AppendNode("N (X)");
    if (network.linkTime.stride() != stride) ++growths;
    stride = network.linkTime.stride();
  }
  EXPECT_LT(growths, 25);
  EXPECT_GE(stride, 3002) << "room for the search's two temporary nodes";
}

TEST(NetworkTest, TypeCountStopsAtTheSixteenBitLimit) {
  Network network;
  for (int k = 0; k < 32767; ++k) network.AppendType("T", 1);
  EXPECT_EQ(network.typeCount, 32767);
  EXPECT_THROW(network.AppendType("T", 1), std::length_error);
  EXPECT_EQ(network.typeCount, 32767);
  EXPECT_EQ(network.typeNames.size(), 32767u);
}

// Matrix storage bypasses operator new for large blocks; running out of it must still reach the
// program's out-of-memory handler instead of escaping as a bare std::bad_alloc.
TEST(NetworkTest, MatrixStorageThatCannotBeMappedCallsTheOutOfMemoryHandler) {
  struct HandlerCalled {};
  static int calls = 0;
  calls = 0;
  const std::new_handler previous = std::set_new_handler([] {
    ++calls;
    throw HandlerCalled{};
  });
  EXPECT_THROW(AllocateCellBytes(size_t{1} << 62), HandlerCalled);
  std::set_new_handler(previous);
  EXPECT_EQ(calls, 1);
}

// Appending skips writing cells that still hold the fill value of fresh storage. Random
// sequences of growth, appends with either fill value, writes anywhere in the matrix, drops and
// whole-matrix resizes (as the file reader does) must leave exactly the cells a plain
// vector-of-rows model holds: a stale cell from before a drop, or an unfilled one after a
// growth, shows up here.
TEST(LinkMatrixTest, NoStaleCellAfterAnySequenceOfReserveAppendWriteAndShrink) {
  using Model = std::vector<std::vector<int16_t>>;
  for (uint32_t seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto below = [&random](int limit) {
      return std::uniform_int_distribution<int>(0, limit - 1)(random);
    };
    LinkMatrix matrix;
    Model model;
    for (int step = 0; step < 300; ++step) {
      const int n = matrix.size();
      switch (below(10)) {
        case 0:
          matrix.Reserve(n + below(40));
          break;
        case 1:
        case 2: {  // drop nodes after writing into them, as the route search does
          const int dropped = std::min(n, 1 + below(3));
          matrix.Shrink(n - dropped);
          model.resize(static_cast<size_t>(n - dropped));
          for (auto& row : model) row.resize(static_cast<size_t>(n - dropped));
          break;
        }
        case 3:
          if (below(4) == 0) {  // a loaded file: every cell written afresh
            const int size = below(20);
            matrix.Resize(size, size + below(3));
            model.assign(static_cast<size_t>(size), std::vector<int16_t>(size));
            for (int i = 0; i < size; ++i) {
              for (int j = 0; j < size; ++j) {
                matrix[i][j] = static_cast<int16_t>(i * 100 + j);
                model[i][j] = matrix[i][j];
              }
            }
          }
          break;
        default: {
          const auto fill = static_cast<int16_t>(below(5) == 0 ? 0 : -1);
          matrix.Append(fill);
          for (auto& row : model) row.push_back(fill);
          model.emplace_back(static_cast<size_t>(n + 1), fill);
          break;
        }
      }
      const int size = matrix.size();
      ASSERT_EQ(size, static_cast<int>(model.size())) << "step " << step;
      for (int k = 0; k < 3 && size > 0; ++k) {
        const int i = below(size);
        const int j = below(size);
        matrix[i][j] = model[i][j] = static_cast<int16_t>(1000 + step);
      }
      for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
          ASSERT_EQ(matrix[i][j], model[i][j]) << "step " << step << " cell " << i << "," << j;
        }
      }
    }
  }
}

TEST(RandomNetworkTest, SameSeedGivesSameNetwork) {
  const RandomNetworkOptions options = AwkwardNetworkOptions(20);
  const Network a = RandomNetwork(42, options);
  const Network b = RandomNetwork(42, options);
  EXPECT_TRUE(SameNetwork(a, b));
  EXPECT_FALSE(SameNetwork(a, RandomNetwork(43, options)));
}

TEST(RandomNetworkTest, AwkwardOptionsGiveTheAwkwardFeatures) {
  const RandomNetworkOptions options = AwkwardNetworkOptions(30);
  int zeroLinks = 0;
  int switchedOff = 0;
  int startEnd = 0;
  int firstHalfIntoSecond = 0;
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
        if (t < -1) ++switchedOff;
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
