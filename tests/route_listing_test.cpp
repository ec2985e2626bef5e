// SPDX-License-Identifier: GPL-3.0-or-later
// Listing the route in the route planner's list box.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "network/network.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "support/network_builder.h"
#include "ui/route_listing.h"

namespace {

// Runs ShowRoute on small hand-built networks and a dialog with a single list box, then checks
// three results together: the lines in the list, the returned node where the route ends (-1 for
// none), and the search arrays left in the network. The builder functions below each set up one
// situation, with links given as from, to and seconds. A Dialog is made anew for each case, so
// lines cannot carry over from one case to the next.
constexpr int kListId = 1004;

constexpr std::array<ControlTemplate, 1> kControls = {
    ControlTemplate{ControlKind::ListBox, kListId, "", 4, 4, 100, 80, kVScroll | kBorder}};
constexpr DialogTemplate kTemplate{"Route", "Route", 0, 0, 120, 100, kCaption, kControls};

// Handles no message, so the list holds just what the test and ShowRoute put there.
bool NoProc(Dialog&, const DialogMessage&) {
  return false;
}

// Ash to Oak takes 100 + 30 + 200 = 330 s, where the 30 s are the change between the two Elm
// nodes.
Network LineChange() {
  return BuildNetwork({"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"},
                      {{0, 1, 100}, {1, 2, 30}, {2, 3, 200}});
}

// Asked for 0 to 1, the direct Red link takes 400 s. A traveller may start at either Ash node,
// though, so Blue reaches Oak (Blue) after 100 s, and Oak (Red) would take 100 + 60 = 160 s. The
// route therefore ends at node 3, not at node 1.
Network TwoLinesToOak() {
  return BuildNetwork({"Ash (Red)", "Oak (Red)", "Ash (Blue)", "Oak (Blue)"},
                      {{0, 1, 400}, {2, 3, 100}, {0, 2, 60}, {1, 3, 60}});
}

// Mill - X on the Red line (330 s), P - X - D on the Blue line (150 s each), changes of 0 s.
Network ZeroChange() {
  // From P, both X nodes are reached at 150 s, since the change costs nothing. The route to D must
  // still list X (Blue) alone and not stray through X (Red).
  return BuildNetwork({"Mill (Red)", "X (Red)", "P (Blue)", "X (Blue)", "D (Blue)"},
                      {{0, 1, 330}, {2, 3, 150}, {3, 4, 150}, {1, 3, 0}});
}

// Oak's first node cannot be reached (links are directed), its second can.
Network FirstNodeOutOfReach() {
  return BuildNetwork({"Oak (Red)", "Ash (Blue)", "Oak (Blue)"},
                      {{0, 1, 70, Direction::OneWay}, {1, 2, 45, Direction::OneWay}});
}

// The valid nodes are 0 to 3, which makes 4 the first index past the end in the range test below.
Network Chain() {
  return BuildNetwork({"A (a)", "B (a)", "C (a)", "D (a)"}, {{0, 1, 5}, {1, 2, 5}, {2, 3, 5}});
}

Network Apart() {
  return BuildNetwork({"A (a)", "B (a)"}, {});
}

// "Ash" and "ash" count as one station despite the capital, so going from node 2 to node 0 takes 0
// s and lists one line, without the 150 s by way of Elm.
Network SameStation() {
  return BuildNetwork({"Ash (Red)", "Elm (Red)", "ash (Blue)"}, {{0, 1, 100}, {1, 2, 50}});
}

// Returns a copy, and needs a dialog made from kTemplate, as the result of Find is used unchecked.
std::vector<std::string> Listed(const Dialog& dialog) {
  return dialog.Find(kListId)->items;
}

TEST(ShowRoute, ListsTheRouteInTravelOrder) {
  struct {
    const char* name;
    Network (*make)();
    int16_t fromNode, toNode;
    std::vector<std::string> listed;
    // The node the route ends at, which may be another node of the destination's station than
    // toNode.
    int16_t last;
    int16_t time;
  } cases[] = {
      {"a change of line",
       LineChange,
       0,
       3,
       {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"},
       3,
       330},
      {"the destination's later node, reached before its first",
       TwoLinesToOak,
       0,
       1,
       {"Ash (Blue)", "Oak (Blue)"},
       3,
       100},
      {"changes of 0 s between equal times",
       ZeroChange,
       2,
       4,
       {"P (Blue)", "X (Blue)", "D (Blue)"},
       4,
       300},
      {"the destination's first node out of reach",
       FirstNodeOutOfReach,
       1,
       0,
       {"Ash (Blue)", "Oak (Blue)"},
       2,
       45},
      {"every node of the network", Chain, 0, 3, {"A (a)", "B (a)", "C (a)", "D (a)"}, 3, 15},
      {"start and destination in one station", SameStation, 2, 0, {"Ash (Red)"}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Network network = c.make();
    Dialog dialog(kTemplate, NoProc, nullptr);
    const int16_t last = ShowRoute(network, c.fromNode, c.toNode, dialog, kListId);
    EXPECT_EQ(Listed(dialog), c.listed);
    // Stops the test on a mismatch, because the next line uses the value as an index and -1 would
    // lie outside the array.
    ASSERT_EQ(last, c.last);
    EXPECT_EQ(network.searchDistance[last], c.time);

    // A second "Go" with the same stations lists the same route again.
    EXPECT_EQ(ShowRoute(network, c.fromNode, c.toNode, dialog, kListId), c.last);
    EXPECT_EQ(Listed(dialog), c.listed);
  }
}

TEST(ShowRoute, EmptiesTheListWhenThereIsNoRoute) {
  Network network = Apart();
  Dialog dialog(kTemplate, NoProc, nullptr);
  // A line left from an earlier search, so that an empty list shows it was cleared and not merely
  // never filled.
  dialog.AddString(kListId, "from before");
  EXPECT_EQ(ShowRoute(network, 0, 1, dialog, kListId), -1);
  EXPECT_TRUE(Listed(dialog).empty());
  // Settled start and unsettled destination tell a search that found nothing from a call refused
  // before searching, which also returns -1.
  EXPECT_EQ(network.searchSettled[0], 1) << "the search ran";
  EXPECT_EQ(network.searchSettled[1], 0);
}

TEST(ShowRoute, NodeOutsideTheNetworkEmptiesTheListAndSearchesNothing) {
  struct {
    const char* name;
    Network (*make)();
    int16_t fromNode, toNode;
  } cases[] = {
      {"start below 0", Chain, -1, 2},
      {"start past the end", Chain, 4, 2},
      {"destination below 0", Chain, 0, -1},
      {"destination past the end", Chain, 0, 4},
      {"empty network", [] { return Network(); }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Network network = c.make();
    // 7 is neither of the values 0 and 1 that a search leaves in the test above, so even a search
    // that merely reset the array would show. The empty network has no entries to mark, and there
    // the result and the list are the whole check.
    for (int i = 0; i < network.nodeCount; ++i) network.searchSettled[i] = 7;
    Dialog dialog(kTemplate, NoProc, nullptr);
    dialog.AddString(kListId, "from before");
    EXPECT_EQ(ShowRoute(network, c.fromNode, c.toNode, dialog, kListId), -1);
    EXPECT_TRUE(Listed(dialog).empty());
    for (int i = 0; i < network.nodeCount; ++i) {
      EXPECT_EQ(network.searchSettled[i], 7) << "no search may run; node " << i;
    }
  }
}

}  // namespace
