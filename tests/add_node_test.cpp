// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/add_node_template.h"
#include "support/editor_fixture.h"
#include "ui/add_node.h"
#include "ui/program_state.h"

namespace {

using Names = std::vector<std::string>;

// Plays the user in the add-node dialog against a network of two nodes and one type, which the
// constructor puts in program.currentNetwork. A script edits the name field and presses a button
// or key while the dialog is open; once it has closed, the tests read the network for what was
// appended and the backend for the dialog result and message boxes.
class AddNodeTest : public EditorTest {
 protected:
  AddNodeTest() { program.currentNetwork = MakeNetwork({"Elm (Red)", "Oak (Red)"}, {"Red"}); }

  void RunAddNode(HeadlessBackend::Script script) {
    Run(kAddNodeTemplate, AddNodeProc, std::move(script));
  }
  void AddTyped(const std::string& typed) {
    RunAddNode([&](Dialog& d) {
      d.UserEditText(kNodeNameField, typed);
      d.UserClick(kAddNodeOk);
    });
  }
};

TEST_F(AddNodeTest, OkAppendsTheNameAsTyped) {
  struct {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"Ash (Blue)", "Ash (Blue)"},
      {"", ""},                    // an empty name is taken
      {"Elm (Red)", "Elm (Red)"},  // so is a name that exists
      {"Pine", "Pine"},            // and one without a type part
      {std::string(150, 'x'), std::string(98, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The cases share one network that grows by a node each pass, so the count is read afresh: 2
    // before the first case, 6 before the fifth.
    const int before = network().nodeCount;
    SetLink(network(), 0, 1, 50);
    AddTyped(c.typed);
    ASSERT_EQ(network().nodeCount, before + 1);
    EXPECT_EQ(network().nodeNames.back(), c.stored);
    EXPECT_EQ(backend.closedDialogs().back().result, 0);
    // No links either way; the older ones stay.
    for (int i = 0; i <= before; ++i) {
      // The new node has index `before`, and the loop runs up to it, so its link to itself is
      // checked too: with before = 2, row 2 and column 2 for 0 to 2.
      EXPECT_EQ(network().linkTime[before][i], -1);
      EXPECT_EQ(network().linkTime[i][before], -1);
    }
    EXPECT_EQ(network().linkTime[0][1], 50);
  }
}

TEST_F(AddNodeTest, CancelAppendsNothing) {
  RunAddNode([&](Dialog& d) {
    d.UserEditText(kNodeNameField, "Ash (Blue)");
    d.UserClick(kAddNodeCancel);
  });
  EXPECT_EQ(network().nodeNames, (Names{"Elm (Red)", "Oak (Red)"}));
  EXPECT_TRUE(backend.messageBoxes().empty());
}

TEST_F(AddNodeTest, OnlyTheButtonsCloseTheDialog) {
  RunAddNode([&](Dialog& d) {
    EXPECT_FALSE(d.Send({WM_COMMAND, IDCANCEL, BN_CLICKED}));
    EXPECT_FALSE(d.Send({WM_COMMAND, kNodeNameField, EN_UPDATE}));
    EXPECT_FALSE(d.Send({WM_CLOSE}));
    // Escape must leave the dialog open, since the same script goes on to type a name and press
    // Enter, which acts as OK.
    d.UserKey(DialogKey::Escape);
    EXPECT_FALSE(d.ended());
    d.UserEditText(kNodeNameField, "Ash (Blue)");
    d.UserKey(DialogKey::Enter);
    EXPECT_TRUE(d.ended());
  });
  EXPECT_EQ(network().nodeNames.back(), "Ash (Blue)");
}

TEST_F(AddNodeTest, NodeBeyondTheLimitIsRefusedWithAMessage) {
  // A network that claims to be full: the limit is judged by the node count alone, and the
  // refusal must not touch anything else.
  network().nodeCount = Network::maxNodes;
  RunAddNode([&](Dialog& d) {
    d.UserEditText(kNodeNameField, "Ash (Blue)");
    d.UserClick(kAddNodeOk);
  });
  EXPECT_EQ(network().nodeCount, Network::maxNodes);
  EXPECT_EQ(network().nodeNames.size(), 2u);
  EXPECT_EQ(network().linkTime.size(), 2);
  ASSERT_EQ(backend.messageBoxes().size(), 1u);
  const auto& box = backend.messageBoxes().front();
  EXPECT_EQ(box.owner, "AddNode");
  EXPECT_NE(box.text.find(std::to_string(Network::maxNodes)), std::string::npos);
  EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
  // A refusal closes the dialog with the same result 0 as a successful OK, so only the message box
  // and the unchanged network tell them apart.
  EXPECT_EQ(backend.closedDialogs().back().result, 0);
  // Makes the count match the two stored names and link rows again before the fixture is torn
  // down.
  network().nodeCount = 2;
}

}  // namespace
