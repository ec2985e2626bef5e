// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resources/add_node_template.h"
#include "resources/edit_type_template.h"
#include "resources/network_edit_template.h"
#include "support/editor_fixture.h"
#include "support/network_files.h"
#include "ui/add_node.h"
#include "ui/edit_type.h"
#include "ui/network_edit.h"
#include "ui/program_state.h"

namespace {

using Names = std::vector<std::string>;

// --- The templates the editor procedures rely on -----------------------------------------

TEST(EditorTemplates, EveryIdTheProceduresUseHasTheKindTheyExpect) {
  struct {
    const DialogTemplate* dialogTemplate;
    int id;
    ControlKind kind;
  } cases[] = {
      {&kNetworkEditTemplate, kNodeCombo, ControlKind::ComboBox},
      {&kNetworkEditTemplate, kPartnerList, ControlKind::ListBox},
      {&kNetworkEditTemplate, kLinkBox, ControlKind::AutoCheckBox},
      {&kNetworkEditTemplate, kTimeField, ControlKind::Edit},
      {&kNetworkEditTemplate, kCreateNodeButton, ControlKind::PushButton},
      {&kNetworkEditTemplate, kTypeCombo, ControlKind::ComboBox},
      {&kNetworkEditTemplate, kEditTypesButton, ControlKind::PushButton},
      {&kNetworkEditTemplate, kNewNetworkButton, ControlKind::PushButton},
      {&kNetworkEditTemplate, kSaveNetworkButton, ControlKind::PushButton},
      {&kNetworkEditTemplate, kLoadNetworkButton, ControlKind::PushButton},
      {&kNetworkEditTemplate, kNetworkEditOk, ControlKind::DefPushButton},
      {&kNetworkEditTemplate, kNetworkEditCancel, ControlKind::PushButton},
      {&kEditTypeTemplate, kTypeList, ControlKind::ListBox},
      {&kEditTypeTemplate, kTypeNameField, ControlKind::Edit},
      {&kEditTypeTemplate, kTypeSpeedField, ControlKind::Edit},
      {&kEditTypeTemplate, kAddTypeButton, ControlKind::PushButton},
      {&kEditTypeTemplate, kEditTypeOk, ControlKind::DefPushButton},
      {&kEditTypeTemplate, kEditTypeCancel, ControlKind::PushButton},
      {&kAddNodeTemplate, kNodeNameField, ControlKind::Edit},
      {&kAddNodeTemplate, kAddNodeOk, ControlKind::DefPushButton},
      {&kAddNodeTemplate, kAddNodeCancel, ControlKind::PushButton},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dialogTemplate->name) + " control " + std::to_string(c.id));
    EXPECT_EQ(FindDialogTemplate(c.dialogTemplate->name), c.dialogTemplate);
    // Counted rather than stopped at the first match, so that both a missing id (0) and a
    // duplicate (2) fail.
    int found = 0;
    for (const ControlTemplate& control : c.dialogTemplate->controls) {
      if (control.id != c.id) continue;
      ++found;
      EXPECT_EQ(control.kind, c.kind);
      // Positions are indexes only in lists that keep insertion order.
      EXPECT_EQ(control.styles & kSorted, 0u);
    }
    EXPECT_EQ(found, 1);
  }
}

TEST(EditorTemplates, EditsScrollExceptTheSpeedField) {
  // As in Windows, an edit without automatic scrolling takes only as much text as fits its width,
  // so the speed field is bounded by its size while the other three accept longer entries.
  struct {
    const DialogTemplate* dialogTemplate;
    int id;
    bool scrolls;
  } cases[] = {
      {&kNetworkEditTemplate, kTimeField, true},
      {&kEditTypeTemplate, kTypeNameField, true},
      {&kEditTypeTemplate, kTypeSpeedField, false},
      {&kAddNodeTemplate, kNodeNameField, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    for (const ControlTemplate& control : c.dialogTemplate->controls) {
      if (control.id != c.id) continue;
      EXPECT_EQ((control.styles & kAutoHScroll) != 0, c.scrolls);
    }
  }
}

// --- Opening and showing a link ----------------------------------------------------------

class NetworkEditTest : public EditorTest {
 protected:
  // Elm has two nodes of different types, and a third type exists so that tests can use type 2,
  // which cannot be mistaken for the default 0. Entries that no test sets hold time -1 and type 0.
  NetworkEditTest() {
    program.currentNetwork =
        MakeNetwork({"Ash (Red)", "Elm (Red)", "Elm (Blue)"}, {"Red", "Blue", "X"});
  }

  // What the user sees of the link fields.
  struct LinkView {
    // When a link is chosen, a stored time of 0 or more marks the box, and a negative one, for a
    // link never set or removed, clears it. The Time field then shows the size without the sign,
    // so -45 reads as "45" with the box clear.
    bool checked;
    std::string time;
    bool enabled;  // the Time field and the Type combo
    int type;
  };
  static LinkView ViewOf(const Dialog& d) {
    // One flag can stand for both controls only as long as they agree.
    EXPECT_EQ(IsEnabled(d, kTimeField), IsEnabled(d, kTypeCombo));
    return {IsChecked(d, kLinkBox), TextOf(d, kTimeField), IsEnabled(d, kTimeField),
            SelectionOf(d, kTypeCombo)};
  }
  static void ExpectView(const Dialog& d, const LinkView& expected) {
    const LinkView view = ViewOf(d);
    EXPECT_EQ(view.checked, expected.checked);
    EXPECT_EQ(view.time, expected.time);
    EXPECT_EQ(view.enabled, expected.enabled);
    EXPECT_EQ(view.type, expected.type);
  }
  // Takes list positions, which equal node indexes. Each selection is remembered in the program
  // state and acts at once, so after the first of the two the editor pairs the new node with the
  // partner chosen before.
  static void Choose(Dialog& d, int node, int partner) {
    d.UserSelect(kNodeCombo, node);
    d.UserSelect(kPartnerList, partner);
  }
};

TEST_F(NetworkEditTest, OpensWithFilledListsAndNothingChosen) {
  // Values other than the initial 0 show that opening neither selects them in the lists nor resets
  // them.
  program.currentNode = 2;
  program.partnerNode = 1;
  RunEditor([&](Dialog& d) {
    const Names nodes = {"Ash (Red)", "Elm (Red)", "Elm (Blue)"};
    EXPECT_EQ(ItemsOf(d, kNodeCombo), nodes);
    EXPECT_EQ(ItemsOf(d, kPartnerList), nodes);
    EXPECT_EQ(ItemsOf(d, kTypeCombo), (Names{"Red", "Blue", "X"}));
    for (int id : {kNodeCombo, kPartnerList, kTypeCombo}) EXPECT_EQ(SelectionOf(d, id), -1);
    ExpectView(d, {false, "", true, -1});
    d.UserClick(kNetworkEditOk);
  });
  EXPECT_EQ(program.currentNode, 2);
  EXPECT_EQ(program.partnerNode, 1);
}

TEST_F(NetworkEditTest, ShowsTheLinkFromTheNodeToThePartner) {
  SetLink(network(), 0, 1, 120, 2);
  SetLink(network(), 1, 2, -45, 1);
  RunEditor([&](Dialog& d) {
    Choose(d, 0, 1);
    ExpectView(d, {true, "120", true, 2});
    // The reverse direction was never set.
    Choose(d, 1, 0);
    // The untouched entry holds -1, hence "1" with the box clear and type 0.
    ExpectView(d, {false, "1", false, 0});
    // A removed link shows the time it keeps.
    d.UserSelect(kPartnerList, 2);
    ExpectView(d, {false, "45", false, 1});
    // The diagonal is an entry like any other.
    d.UserSelect(kPartnerList, 1);
    ExpectView(d, {false, "1", false, 0});
    d.UserClick(kNetworkEditOk);
  });
  EXPECT_EQ(program.currentNode, 1);
  EXPECT_EQ(program.partnerNode, 1);
  // Showing stores nothing: the editor's own writes into the fields are not edits.
  EXPECT_EQ(network().linkTime[1][2], -45);
  EXPECT_EQ(network().linkTime[1][1], -1);
  EXPECT_EQ(network().linkType[0][1], 2);
}

TEST_F(NetworkEditTest, ANetworkWithoutTypesShowsNoTypeEntry) {
  // Entries still hold type 0, but the empty combo has no position 0 to select, so the selection
  // stays at -1.
  program.currentNetwork = MakeNetwork({"A (L)", "B (L)"});
  RunEditor([&](Dialog& d) {
    Choose(d, 0, 1);
    ExpectView(d, {false, "1", false, -1});
    d.UserClick(kNetworkEditOk);
  });
}

TEST_F(NetworkEditTest, ChoosingOnlyThePartnerUsesTheRememberedNode) {
  SetLink(network(), 2, 0, 300);
  program.currentNode = 2;
  RunEditor([&](Dialog& d) {
    // The node combo shows no selection, yet the source is node 2 from the program state, so the
    // link from 2 to 0 appears.
    d.UserSelect(kPartnerList, 0);
    ExpectView(d, {true, "300", true, 0});
    d.UserClick(kNetworkEditOk);
  });
}

// --- The Link box ------------------------------------------------------------------------

TEST_F(NetworkEditTest, LinkBoxNegatesTheTimeAndKeepsIt) {
  // The box negates the stored 16-bit time, whatever its own mark. Two values are their own
  // negative: 0, which stays a link, and -32768, since 32768 does not fit in a signed 16-bit
  // number. The latter stays negative and disabled but shows as 32768.
  struct {
    int16_t before;
    int16_t after;
    const char* shown;
    bool enabled;
  } cases[] = {
      {-1, 1, "1", true},  // never set: a link of 1 second
      {1, -1, "1", false},
      {120, -120, "120", false},  // removed, its time kept
      {-120, 120, "120", true},   // restored
      {0, 0, "0", true},          // 0 has no negative form: still a link
      {-32768, -32768, "32768", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    // Set anew for each row, because the click changes the entry. The reverse link gets another
    // time and type so that a write in the wrong direction would show.
    SetLink(network(), 0, 1, c.before, 2);
    SetLink(network(), 1, 0, 77, 1);
    RunEditor([&](Dialog& d) {
      Choose(d, 0, 1);
      // The later check compares the mark with this value, not with the stored sign: for 0 and
      // -32768 the mark flips although the enabled fields stay as they were.
      const bool markBefore = IsChecked(d, kLinkBox);
      d.UserClick(kLinkBox);
      EXPECT_EQ(IsChecked(d, kLinkBox), !markBefore);  // the box toggles its own mark
      EXPECT_EQ(TextOf(d, kTimeField), c.shown);
      EXPECT_EQ(IsEnabled(d, kTimeField), c.enabled);
      EXPECT_EQ(IsEnabled(d, kTypeCombo), c.enabled);
      EXPECT_EQ(SelectionOf(d, kTypeCombo), 2);
      d.UserClick(kNetworkEditOk);
    });
    EXPECT_EQ(network().linkTime[0][1], c.after);
    EXPECT_EQ(network().linkType[0][1], 2);
    // One direction only.
    EXPECT_EQ(network().linkTime[1][0], 77);
    EXPECT_EQ(network().linkType[1][0], 1);
  }
}

// The time goes -1, 1, -1. A link never set and a removed link of one second are the same value,
// so nothing distinguishes them afterwards.
TEST_F(NetworkEditTest, LinkBoxTwiceRestoresANeverSetEntryAsRemoved) {
  RunEditor([&](Dialog& d) {
    Choose(d, 0, 2);
    d.UserClick(kLinkBox);
    d.UserClick(kLinkBox);
    ExpectView(d, {false, "1", false, 0});
    d.UserClick(kNetworkEditOk);
  });
  EXPECT_EQ(network().linkTime[0][2], -1);
}

// With no choice made, the indexes are the initial 0 and 0, and the click turns the diagonal entry
// from -1 to 1.
TEST_F(NetworkEditTest, LinkBoxBeforeAnyChoiceActsOnTheRememberedEntry) {
  RunEditor([&](Dialog& d) {
    d.UserClick(kLinkBox);
    EXPECT_EQ(TextOf(d, kTimeField), "1");
    d.UserClick(kNetworkEditOk);
  });
  EXPECT_EQ(network().linkTime[0][0], 1);
}

TEST_F(NetworkEditTest, OutOfRangeIndexesStoreNothing) {
  // With no nodes even index 0 is out of range, so the click and the typed text find no entry to
  // change.
  program.currentNetwork = std::make_unique<Network>();
  RunEditor([&](Dialog& d) {
    d.UserClick(kLinkBox);
    EXPECT_TRUE(IsChecked(d, kLinkBox));  // only the mark changes
    EXPECT_EQ(TextOf(d, kTimeField), "");
    d.UserEditText(kTimeField, "50");
    EXPECT_EQ(TextOf(d, kTimeField), "50");
    d.UserClick(kNetworkEditOk);
  });
  EXPECT_EQ(network().nodeCount, 0);
}

// --- The Time field and the Type combo ---------------------------------------------------

TEST_F(NetworkEditTest, TypedTimeIsStoredAtOnceAndShownAsStored) {
  // The text is read as an unsigned 16-bit number and stored as the same bit pattern in a signed
  // one: 40000 is stored as 40000 - 65536 = -25536. The field is then rewritten from the stored
  // pattern, read as unsigned, so "007" turns into "7" and 40000 stays 40000. Text that gives no
  // such number, empty text included, counts as 0.
  struct {
    const char* typed;
    int16_t stored;
    const char* shown;
  } cases[] = {
      {"120", 120, "120"},
      {"007", 7, "7"},
      {"", 0, "0"},
      {"abc", 0, "0"},
      {"32767", 32767, "32767"},
      {"32768", -32768, "32768"},  // the 16-bit pattern: a removed link
      {"40000", -25536, "40000"},
      {"65535", -1, "65535"},
      {"65536", 0, "0"},  // beyond an unsigned word: not a number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    SetLink(network(), 0, 1, 10, 0);
    SetLink(network(), 1, 0, 99, 0);
    RunEditor([&](Dialog& d) {
      Choose(d, 0, 1);
      d.UserEditText(kTimeField, c.typed);
      EXPECT_EQ(TextOf(d, kTimeField), c.shown);
      // The box is not consulted.
      EXPECT_TRUE(IsChecked(d, kLinkBox));
      d.UserClick(kNetworkEditOk);
    });
    EXPECT_EQ(network().linkTime[0][1], c.stored);
    EXPECT_EQ(network().linkTime[1][0], 99);
  }
}

// The same stored value has two displays: straight after typing, the field shows the unsigned
// pattern, 40000, but on choosing the link it shows the size of the signed value, 25536.
TEST_F(NetworkEditTest, ATypedNegativeTimeShowsAsARemovedLinkWhenChosenAgain) {
  SetLink(network(), 0, 1, 10, 0);
  RunEditor([&](Dialog& d) {
    Choose(d, 0, 1);
    d.UserEditText(kTimeField, "40000");
    d.UserSelect(kPartnerList, 1);
    ExpectView(d, {false, "25536", false, 0});
    d.UserClick(kNetworkEditOk);
  });
  EXPECT_EQ(network().linkTime[0][1], -25536);
}

TEST_F(NetworkEditTest, ChoosingATypeStoresItForTheLinkOnly) {
  SetLink(network(), 0, 1, 10, 0);
  SetLink(network(), 1, 0, 10, 0);
  RunEditor([&](Dialog& d) {
    Choose(d, 0, 1);
    d.UserSelect(kTypeCombo, 2);
    // Going to the reverse link and back makes the combo reload from the network, so the 2 seen at
    // the end is the stored type and not a leftover selection.
    Choose(d, 1, 0);
    EXPECT_EQ(SelectionOf(d, kTypeCombo), 0);
    Choose(d, 0, 1);
    EXPECT_EQ(SelectionOf(d, kTypeCombo), 2);
    d.UserClick(kNetworkEditOk);
  });
  EXPECT_EQ(network().linkType[0][1], 2);
  EXPECT_EQ(network().linkType[1][0], 0);
}

TEST_F(NetworkEditTest, ProcedureAnswersOnlyWhatItHandles) {
  // A message is given as its kind, control id and notification code. IDOK and IDCANCEL are not
  // the ids of the editor's own closing buttons, and they go unanswered.
  struct {
    DialogMessage message;
    bool handled;
  } cases[] = {
      {{WM_COMMAND, kNodeCombo, EN_UPDATE}, false},
      {{WM_COMMAND, kPartnerList, 2}, false},
      {{WM_COMMAND, kTimeField, BN_CLICKED}, false},
      {{WM_COMMAND, kTypeCombo, 2}, false},
      {{WM_COMMAND, IDOK, BN_CLICKED}, false},
      {{WM_COMMAND, IDCANCEL, BN_CLICKED}, false},
      {{WM_COMMAND, 999, BN_CLICKED}, false},
      {{WM_PAINT}, false},
      {{WM_CLOSE}, false},
      {{WM_COMMAND, kTimeField, EN_UPDATE}, true},
      {{WM_COMMAND, kLinkBox, 7}, true},  // buttons react to any notification
  };
  RunEditor([&](Dialog& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.message.id);
      EXPECT_EQ(d.Send(c.message), c.handled);
    }
    // In a Windows dialog Escape arrives as IDCANCEL, which the table above shows unanswered, so
    // the editor stays open.
    d.UserKey(DialogKey::Escape);
    EXPECT_FALSE(d.ended());
    d.UserClick(kNetworkEditOk);
  });
}

// --- Closing -----------------------------------------------------------------------------

TEST_F(NetworkEditTest, BothButtonsKeepEveryChangeAndMarkStations) {
  // Cancel takes nothing back, since an edit goes into the network at the moment it is made.
  for (int button : {kNetworkEditOk, kNetworkEditCancel}) {
    SCOPED_TRACE(button);
    // A fresh network for each button, so the second round cannot pass on the link and flags left
    // by the first. "Elm" and "elm" are one station, which gives the flags 1, 1, 0.
    program.currentNetwork = MakeNetwork({"Ash (Red)", "Elm (Red)", "elm (Blue)"}, {"Red"});
    RunEditor([&](Dialog& d) {
      Choose(d, 1, 2);
      d.UserClick(kLinkBox);
      d.UserEditText(kTimeField, "30");
      d.UserClick(button);
    });
    EXPECT_EQ(network().linkTime[1][2], 30);
    EXPECT_EQ(network().firstOfStation, (std::vector<int16_t>{1, 1, 0}));
    // Both buttons end with the same result, so a caller cannot tell them apart by it.
    EXPECT_EQ(backend.closedDialogs().back().result, 0);
  }
}

// --- Nested dialogs ----------------------------------------------------------------------

TEST_F(NetworkEditTest, CreatedNodeIsListedLastWithoutLinks) {
  SetLink(network(), 0, 1, 120, 1);
  RunEditor([&](Dialog& d) {
    Choose(d, 0, 1);
    // Registered before the click, because the nested dialog runs to its end inside UserClick.
    backend.ExpectDialog("AddNode", [](Dialog& add) {
      EXPECT_EQ(TextOf(add, kNodeNameField), "");
      add.UserEditText(kNodeNameField, "Oak (Blue)");
      add.UserClick(kAddNodeOk);
    });
    d.UserClick(kCreateNodeButton);
    const Names nodes = {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"};
    EXPECT_EQ(ItemsOf(d, kNodeCombo), nodes);
    EXPECT_EQ(ItemsOf(d, kPartnerList), nodes);
    // Refilling a list drops its selection, but the indexes in the program state stay at 0 and 1.
    EXPECT_EQ(SelectionOf(d, kNodeCombo), -1);
    EXPECT_EQ(SelectionOf(d, kPartnerList), -1);
    // The link fields still show the link chosen before.
    ExpectView(d, {true, "120", true, 1});
    // Only the partner is chosen, so this is the link from the remembered node 0 to the new node
    // 3.
    d.UserSelect(kPartnerList, 3);
    ExpectView(d, {false, "1", false, 0});
    d.UserClick(kNetworkEditOk);
  });
  EXPECT_EQ(backend.closedDialogs().front().name, "AddNode");
  EXPECT_EQ(program.currentNode, 0);
  EXPECT_EQ(program.partnerNode, 3);
  // Checks row and column 3, thus links from and to the new node, its diagonal entry included.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(network().linkTime[3][i], -1);
    EXPECT_EQ(network().linkTime[i][3], -1);
  }
}

TEST_F(NetworkEditTest, TypeComboShowsRenamedTypesAfterTheTypeEditor) {
  SetLink(network(), 0, 1, 10, 1);
  RunEditor([&](Dialog& d) {
    Choose(d, 0, 1);
    backend.ExpectDialog("EditType", [](Dialog& types) {
      types.UserSelect(kTypeList, 1);
      types.UserEditText(kTypeNameField, "Green");
      types.UserSelect(kTypeList, 0);
      types.UserClick(kEditTypeOk);
    });
    d.UserClick(kEditTypesButton);
    EXPECT_EQ(ItemsOf(d, kTypeCombo), (Names{"Red", "Green", "X"}));
    EXPECT_EQ(SelectionOf(d, kTypeCombo), -1);
    d.UserSelect(kPartnerList, 1);
    // A link holds the index of its type, not the name, so the link set to type 1 shows the new
    // name without being changed itself.
    EXPECT_EQ(SelectedTextOf(d, kTypeCombo), "Green");
    d.UserClick(kNetworkEditOk);
  });
}

// --- New network and Load network --------------------------------------------------------

TEST_F(NetworkEditTest, NewNetworkEmptiesTheListsAndResetsTheIndexes) {
  SetLink(network(), 2, 1, 60);
  RunEditor([&](Dialog& d) {
    Choose(d, 2, 1);
    d.UserClick(kNewNetworkButton);
    // Emptying the type combo also removes its selection, which is why the view below has type -1
    // although the box and the time are unchanged.
    for (int id : {kNodeCombo, kPartnerList, kTypeCombo}) EXPECT_TRUE(ItemsOf(d, id).empty());
    // The link fields keep what they showed until the next choice.
    ExpectView(d, {true, "60", true, -1});
    EXPECT_EQ(program.currentNode, 0);
    EXPECT_EQ(program.partnerNode, 0);
    // Nothing to act on in the empty network.
    d.UserClick(kLinkBox);
    d.UserEditText(kTimeField, "5");
    d.UserClick(kNetworkEditOk);
  });
  EXPECT_EQ(network().nodeCount, 0);
  EXPECT_EQ(network().typeCount, 0);
}

TEST_F(NetworkEditTest, FileCommandsBelongToTheEditorAndLeaveMainWindowAlone) {
  // The route planner window the file commands must not take as owner.
  Dialog planner(
      kMainWindowTemplate, [](Dialog&, const DialogMessage&) { return false; }, nullptr);
  Dialog* const routePlanner = &planner;
  program.mainWindow = routePlanner;
  const Network* before = program.currentNetwork.get();
  program.currentNode = 2;
  program.partnerNode = 1;
  // Answers are used in order: the first cancels the save, the second the load.
  backend.AnswerFileDialog(std::nullopt);
  backend.AnswerFileDialog(std::nullopt);
  RunEditor([&](Dialog& d) {
    // Moves the remembered node from 2 to 1; the checks at the end show that the file commands
    // keep this choice and the partner.
    d.UserSelect(kNodeCombo, 1);
    d.UserClick(kSaveNetworkButton);
    EXPECT_EQ(program.mainWindow, routePlanner);
    d.UserClick(kLoadNetworkButton);
    EXPECT_EQ(program.mainWindow, routePlanner);
    // Refilled after the cancelled load, without a selection.
    EXPECT_EQ(ItemsOf(d, kNodeCombo).size(), 3u);
    EXPECT_EQ(SelectionOf(d, kNodeCombo), -1);
    d.UserClick(kNetworkEditOk);
  });
  ASSERT_EQ(backend.fileDialogs().size(), 2u);
  EXPECT_EQ(backend.fileDialogs()[0].owner, "NetworkEdit");
  EXPECT_EQ(backend.fileDialogs()[0].kind, Backend::FileDialogKind::Save);
  EXPECT_EQ(backend.fileDialogs()[1].owner, "NetworkEdit");
  EXPECT_EQ(backend.fileDialogs()[1].kind, Backend::FileDialogKind::Open);
  // Two dialogs are cancelled but one beep is recorded; the cancelled load is silent.
  EXPECT_EQ(backend.beeps(), (std::vector<unsigned>{0xFFFF}));  // the cancelled save
  EXPECT_EQ(program.currentNetwork.get(), before);
  EXPECT_EQ(program.currentNode, 1);
  EXPECT_EQ(program.partnerNode, 1);
}

TEST_F(NetworkEditTest, LoadingASmallerNetworkKeepsTheIndexes) {
  TempDir dir;
  {
    // The braces end the small network's life before the load, so its content can come only from
    // the file.
    auto small = MakeNetwork({"P (L)", "Q (L)"}, {"L"});
    SetLink(*small, 1, 0, 120);
    WriteNetworkFile(*small, dir.File("small.ntw"));
  }
  SetLink(network(), 2, 1, 60);
  backend.AnswerFileDialog(dir.File("small.ntw"));
  RunEditor([&](Dialog& d) {
    Choose(d, 2, 1);
    d.UserClick(kLoadNetworkButton);
    EXPECT_EQ(ItemsOf(d, kNodeCombo), (Names{"P (L)", "Q (L)"}));
    EXPECT_EQ(ItemsOf(d, kTypeCombo), (Names{"L"}));
    // Unlike the New network button, a load does not reset the indexes, so node 2 now lies past
    // the end of a network of two.
    EXPECT_EQ(program.currentNode, 2);
    EXPECT_EQ(program.partnerNode, 1);
    // Node 2 is beyond the loaded network: nothing to show, nothing to store.
    d.UserSelect(kPartnerList, 0);
    // The box is cleared, the fields are disabled and the type is deselected, but the time text of
    // the former link stays.
    ExpectView(d, {false, "60", false, -1});
    d.UserClick(kLinkBox);
    // The partner is still the remembered 0, so this shows the link from 1 to 0 that was written
    // to the file.
    d.UserSelect(kNodeCombo, 1);
    ExpectView(d, {true, "120", true, 0});
    d.UserClick(kNetworkEditOk);
  });
  EXPECT_EQ(network().nodeCount, 2);
  EXPECT_EQ(network().linkTime[1][0], 120);
  EXPECT_EQ(network().firstOfStation, (std::vector<int16_t>{1, 1}));
}

}  // namespace
