// SPDX-License-Identifier: GPL-3.0-or-later
// The route planner window driven by a headless user: station lists, "Go", the time display,
// the "&Edit network" command and what the window ignores.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "network/network.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/readback.h"
#include "platform/services.h"
#include "resources/main_window_template.h"
#include "resources/network_edit_template.h"
#include "resources/templates.h"
#include "support/network_builder.h"
#include "support/program_state.h"
#include "ui/main_window.h"
#include "ui/program_state.h"

namespace {

using Strings = std::vector<std::string>;

// A network of `names` with `links`, and its stations marked.
std::unique_ptr<Network> StationNetwork(const std::vector<std::string>& names,
                                        const std::vector<Link>& links) {
  // The marks have to be set once all nodes are in place: FillStationCombo lists stations by them,
  // and a node appended later has none.
  auto network = std::make_unique<Network>(BuildNetwork(names, links));
  network->MarkFirstOfStation();
  return network;
}

// The first worked example: Ash (Red) - Elm (Red) = Elm (Blue) - Oak (Blue), 330 s end to end.
std::unique_ptr<Network> ElmChangeNetwork() {
  return StationNetwork({"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"},
                        {{0, 1, 100}, {1, 2, 30}, {2, 3, 200}});
}

// The second worked example: Oak is served by two lines and its first node is reached last.
std::unique_ptr<Network> TwoLineOakNetwork() {
  // A route may start at either Ash node at no cost. From Ash (Blue), Oak (Blue) is reached at
  // 100, while Oak (Red) takes 400 directly or 100 + 60 = 160 through Oak (Blue).
  return StationNetwork({"Ash (Red)", "Oak (Red)", "Ash (Blue)", "Oak (Blue)"},
                        {{0, 1, 400}, {2, 3, 100}, {0, 2, 60}, {1, 3, 60}});
}

// Runs every Backend call through a headless backend and notes which cursors had been shown
// by the time the route search asked for its drawing surface.
class CursorWatchingBackend final : public Backend {
 public:
  // Keeps only a reference, so the inner backend has to outlive this one.
  explicit CursorWatchingBackend(HeadlessBackend& inner) : inner_(inner) {}

  // A copy of the cursor list, replaced at each request for a drawing surface, so it tells about
  // the latest one.
  std::vector<CursorId> cursorsWhenDrawing;

  void RunModal(Dialog& dialog) override { inner_.RunModal(dialog); }
  int ShowMessageBox(Dialog* owner, std::string_view text, std::string_view caption,
                     unsigned style) override {
    return inner_.ShowMessageBox(owner, text, caption, style);
  }
  void Beep(unsigned type) override { inner_.Beep(type); }
  void ShowCursor(CursorId cursor) override { inner_.ShowCursor(cursor); }
  bool ChooseFile(FileDialogKind kind, OpenFileName& request) override {
    return inner_.ChooseFile(kind, request);
  }
  std::unique_ptr<DeviceContext> CreateDeviceContext(Dialog& window) override {
    // Copied before the call is passed on, so that cursors shown after the drawing starts are not
    // in it.
    cursorsWhenDrawing = inner_.cursors();
    return inner_.CreateDeviceContext(window);
  }
  Rect ClientRect(Dialog& window) override { return inner_.ClientRect(window); }
  void Repaint(Dialog& window) override { inner_.Repaint(window); }
  [[noreturn]] void Fatal(std::string_view message) override { inner_.Fatal(message); }

 private:
  HeadlessBackend& inner_;
};

// Tests work by scripts: a dialog runs modally, so what the user does in it is registered before
// it opens and played while it is open. The program's state is global, so the fixture resets it
// before each test and clears it afterwards.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() : installed_(backend) { ResetRememberedState(); }
  ~MainWindowTest() override {
    // Both would outlast the test: the network belongs to the global state, and the window pointer
    // would refer to a dialog that no longer exists.
    program.currentNetwork.reset();
    program.mainWindow = nullptr;
  }

  void TearDown() override {
    // Checks made inside a script are silently skipped if its dialog does not open, so a script
    // left over has to fail the test.
    EXPECT_EQ(backend.pendingScripts(), 0u) << "a scripted dialog never opened";
  }

  // Opens the route planner window, plays `script` as the user and closes the window.
  void RunWindow(const std::function<void(Dialog&)>& script) {
    // Capturing by reference works because DialogBox below returns only after the window has
    // closed, while `script` is still alive.
    backend.ExpectDialog("MainWindow", [&](Dialog& window) {
      script(window);
      window.UserClose();
    });
    DialogBox(program.appInstance, kMainWindowTemplate, nullptr, MainWindowProc);
  }

  // Opens the network editor from the window; the user does `inEditor` and presses "OK".
  void EditNetwork(Dialog& window, const std::function<void()>& inEditor = {}) {
    // Registered before the click, because the click itself opens the editor and plays this
    // script. When the click returns, the editor has closed and the main window has updated its
    // lists.
    backend.ExpectDialog("NetworkEdit", [&](Dialog& editor) {
      // The default argument is an empty function, and calling that would throw.
      if (inEditor) inEditor();
      editor.UserClick(kNetworkEditOk);
    });
    window.UserClick(kEditNetworkButton);
  }

  // Puts `network` in place through the editor, so that the station lists show it.
  void LoadNetwork(Dialog& window, std::unique_ptr<Network> network) {
    // The network changes hands while the editor is open, since the main window refills its lists
    // when the editor closes. Assigning it outside would leave the lists as they were.
    EditNetwork(window, [&] { program.currentNetwork = std::move(network); });
  }

  // The user opens a station list and picks `station`.
  static void ChooseStation(Dialog& window, int comboId, const std::string& station) {
    const Strings items = ItemsOf(window, comboId);
    const auto found = std::find(items.begin(), items.end(), station);
    // ASSERT leaves only this helper, not the calling test, which goes on with the selection
    // unchanged.
    ASSERT_NE(found, items.end()) << station << " is not in list " << comboId;
    window.UserSelect(comboId, static_cast<int>(found - items.begin()));
  }

  // Each choice stores a node index in the global state, and "Go" searches between the stored
  // nodes, so both choices have to come before the click.
  static void Route(Dialog& window, const std::string& from, const std::string& to) {
    ChooseStation(window, kStartStationList, from);
    ChooseStation(window, kDestinationStationList, to);
    window.UserClick(kGoButton);
  }

  // Counts everything drawn in the main window so far. The rectangles come from the progress bar,
  // so an unchanged count before and after a click shows that no search ran.
  size_t RectanglesDrawn() const {
    const auto calls = backend.DrawCallsFor("MainWindow");
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const auto& call) {
      return call.kind == HeadlessBackend::DrawKind::Rectangle;
    }));
  }

  HeadlessBackend backend;

 private:
  ScopedBackend installed_;
};

// --- Opening and the empty network ------------------------------------------------------------

TEST_F(MainWindowTest, OpensAsMainWindowWithEmptyListsAndTheTemplateTime) {
  RunWindow([&](Dialog& window) {
    EXPECT_EQ(program.mainWindow, &window);
    EXPECT_TRUE(ItemsOf(window, kStartStationList).empty());
    EXPECT_TRUE(ItemsOf(window, kDestinationStationList).empty());
    EXPECT_TRUE(ItemsOf(window, kRouteList).empty());
    EXPECT_EQ(TextOf(window, kTimeDisplay), "Time");
  });
}

TEST_F(MainWindowTest, GoOnEmptyNetworkEmptiesRouteListAndSearchesNothing) {
  RunWindow([&](Dialog& window) {
    // Gives the list something to lose; on a list that was already empty the check below would
    // prove nothing.
    SendDlgItemMessage(window, kRouteList, LB_ADDSTRING, "left over");
    window.UserClick(kGoButton);
    EXPECT_TRUE(ItemsOf(window, kRouteList).empty());
    EXPECT_EQ(TextOf(window, kTimeDisplay), "");
  });
  EXPECT_EQ(RectanglesDrawn(), 0u);
}

// --- Routes through the window ----------------------------------------------------------------

TEST_F(MainWindowTest, ListsRouteAndShowsItsTime) {
  struct Case {
    const char* what;
    // A function that makes the network rather than the network itself: LoadNetwork takes
    // ownership, and nothing can be moved out of the const case in the loop.
    std::function<std::unique_ptr<Network>()> network;
    std::string from, to;
    Strings route;
    std::string time;
  } cases[] = {
      {"change of line at Elm",
       ElmChangeNetwork,
       "Ash",
       "Oak",
       {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"},
       "330"},
      {"route ends where the destination is reached soonest",
       TwoLineOakNetwork,
       "Ash",
       "Oak",
       {"Ash (Blue)", "Oak (Blue)"},
       "100"},
      {"start and destination in one station", ElmChangeNetwork, "Elm", "Elm", {"Elm (Red)"}, "0"},
      {"only a later node of the destination is reachable: its time is shown",
       [] {
         // The only link goes to Oak (Blue). Oak (Red), the first node of the station and so the
         // one remembered as the destination, is never reached, and the time has to come from the
         // other node.
         return StationNetwork({"Ash (Red)", "Oak (Red)", "Oak (Blue)"},
                               {{0, 2, 90, Direction::OneWay}});
       },
       "Ash",
       "Oak",
       {"Ash (Red)", "Oak (Blue)"},
       "90"},
      {"destination unreachable",
       [] {
         // The link runs from Oak to Ash only, so it is of no use in the direction searched.
         return StationNetwork({"Ash (Red)", "Oak (Red)"}, {{1, 0, 50, Direction::OneWay}});
       },
       "Ash",
       "Oak",
       {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case opens a window of its own, so a route or time left by the case before cannot pass
    // for this one's.
    RunWindow([&](Dialog& window) {
      LoadNetwork(window, c.network());
      Route(window, c.from, c.to);
      EXPECT_EQ(ItemsOf(window, kRouteList), c.route);
      EXPECT_EQ(TextOf(window, kTimeDisplay), c.time);
    });
  }
}

TEST_F(MainWindowTest, TimeDisplayClearedWhenNextSearchFindsNoRoute) {
  // Ash -> Elm -> Oak one way only; the way back is the search that finds nothing, and Ash kept
  // the distance 0 from the first search.
  RunWindow([&](Dialog& window) {
    LoadNetwork(window,
                StationNetwork({"Ash (Red)", "Elm (Red)", "Oak (Red)"},
                               {{0, 1, 100, Direction::OneWay}, {1, 2, 50, Direction::OneWay}}));
    Route(window, "Ash", "Oak");
    // Makes sure there is a time to clear, 100 + 50, before the search that finds nothing.
    ASSERT_EQ(TextOf(window, kTimeDisplay), "150");
    Route(window, "Oak", "Ash");
    EXPECT_TRUE(ItemsOf(window, kRouteList).empty());
    EXPECT_EQ(TextOf(window, kTimeDisplay), "");
  });
}

TEST_F(MainWindowTest, ChoosingStationRemembersItsFirstNode) {
  // Sorted, the lists read Ash, Elm, Oak, Pine; node order is nearly the reverse.
  struct Case {
    int entry;
    // The first node of the station, not its latest: Pine has nodes 0 and 3 and is remembered as
    // 0, Oak has 1 and 4 and is remembered as 1.
    int16_t node;
  } cases[] = {{0, 5}, {1, 2}, {2, 1}, {3, 0}};
  RunWindow([&](Dialog& window) {
    LoadNetwork(window, StationNetwork({"Pine (Red)", "Oak (Red)", "Elm (Red)", "Pine (Blue)",
                                        "Oak (Blue)", "Ash (Blue)"},
                                       {}));
    // The entries in the table are positions in this sorted list, so they mean nothing if the
    // order differs.
    ASSERT_EQ(ItemsOf(window, kStartStationList), (Strings{"Ash", "Elm", "Oak", "Pine"}));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.entry);
      window.UserSelect(kStartStationList, c.entry);
      // The mirrored entry always differs from the start's, so mixing up the two lists would show.
      // Entry 0 picks Ash, node 5, as the start and entry 3, Pine, node 0, as the destination.
      window.UserSelect(kDestinationStationList, 3 - c.entry);
      EXPECT_EQ(program.fromNode, c.node);
      EXPECT_EQ(program.toNode, cases[3 - c.entry].node);
    }
  });
}

TEST_F(MainWindowTest, WaitCursorShowsDuringSearchAndPreviousComesBack) {
  CursorWatchingBackend watching(backend);
  // Replaces the fixture's backend for this test. Declared after `watching`, so it is gone before
  // the object it refers to.
  ScopedBackend installed(watching);
  RunWindow([&](Dialog& window) {
    LoadNetwork(window, ElmChangeNetwork());
    // Sets a known cursor for the search to return to. The count is taken after it, so the arrow
    // expected at the end can only come from the search.
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    const size_t before = backend.cursors().size();
    Route(window, "Ash", "Oak");
    // Exactly one cursor was added by the time the drawing surface was requested, so the wait
    // cursor was up before the search drew anything.
    ASSERT_EQ(watching.cursorsWhenDrawing.size(), before + 1);
    EXPECT_EQ(watching.cursorsWhenDrawing.back(), IDC_WAIT);
    // Takes only the cursors shown since the count, which have to be the wait cursor followed by
    // the one that was there before.
    const std::vector<CursorId> shown(
        backend.cursors().begin() + static_cast<std::ptrdiff_t>(before), backend.cursors().end());
    EXPECT_EQ(shown, (std::vector<CursorId>{IDC_WAIT, IDC_ARROW}));
  });
}

TEST_F(MainWindowTest, ProgressBarDrawnAlongBottomOfMainWindow) {
  // Set before the window opens. With a height of 400 the bar takes the lowest four units, 396 to
  // 400.
  backend.SetClientRect(Rect{0, 0, 640, 400});
  RunWindow([&](Dialog& window) {
    LoadNetwork(window, ElmChangeNetwork());
    Route(window, "Ash", "Oak");
  });
  // Without this the loop below would pass when no rectangle was drawn at all.
  ASSERT_GT(RectanglesDrawn(), 0u);
  for (const auto& call : backend.DrawCallsFor("MainWindow")) {
    if (call.kind != HeadlessBackend::DrawKind::Rectangle) continue;
    EXPECT_EQ(call.rect.top, 396);
    EXPECT_EQ(call.rect.bottom, 400);
  }
  // The editor was opened to load the network, but the bar belongs to the main window alone.
  EXPECT_TRUE(backend.DrawCallsFor("NetworkEdit").empty());
}

// An index of -1 makes "Go" leave everything as it is, unlike an index beyond the network, which
// still empties the route list and the time.
TEST_F(MainWindowTest, GoWithUnmatchedStationDoesNothing) {
  RunWindow([&](Dialog& window) {
    LoadNetwork(window, ElmChangeNetwork());
    Route(window, "Ash", "Oak");
    const size_t cursorsBefore = backend.cursors().size();
    const size_t rectanglesBefore = RectanglesDrawn();
    // Spoils one remembered index at a time and puts it back, so each is shown to stop the search
    // on its own.
    for (int16_t* remembered : {&program.fromNode, &program.toNode}) {
      const int16_t kept = *remembered;
      *remembered = -1;
      window.UserClick(kGoButton);
      *remembered = kept;
    }
    // The result of the first search is still shown: four nodes and 330.
    EXPECT_EQ(ItemsOf(window, kRouteList).size(), 4u);
    EXPECT_EQ(TextOf(window, kTimeDisplay), "330");
    EXPECT_EQ(backend.cursors().size(), cursorsBefore);
    EXPECT_EQ(RectanglesDrawn(), rectanglesBefore);
  });
}

// --- After the network editor ---------------------------------------------------------------

TEST_F(MainWindowTest, EditorClosingRefillsListsAndKeepsRouteAndTime) {
  RunWindow([&](Dialog& window) {
    LoadNetwork(window, ElmChangeNetwork());
    Route(window, "Ash", "Oak");
    const Strings route = ItemsOf(window, kRouteList);
    // The user adds a station in the editor; the lists show it, the choices stay.
    EditNetwork(window, [] { program.currentNetwork->AppendNode("Birch (Blue)"); });
    // Birch sorts in before Elm, so Oak moves from entry 2 to entry 3. The selection has to follow
    // the station, not the position in the list.
    EXPECT_EQ(ItemsOf(window, kStartStationList), (Strings{"Ash", "Birch", "Elm", "Oak"}));
    EXPECT_EQ(SelectedTextOf(window, kStartStationList), "Ash");
    EXPECT_EQ(SelectedTextOf(window, kDestinationStationList), "Oak");
    EXPECT_EQ(ItemsOf(window, kRouteList), route);
    // The network was edited but not replaced, so the time found in it still stands.
    EXPECT_EQ(TextOf(window, kTimeDisplay), "330");
  });
}

TEST_F(MainWindowTest, EditorClosingSelectsStationIgnoringCase) {
  RunWindow([&](Dialog& window) {
    LoadNetwork(window, StationNetwork({"Ash (Red)", "Oak (Red)"}, {}));
    ChooseStation(window, kStartStationList, "Oak");
    ASSERT_EQ(program.fromNode, 1);
    // Loaded in its place: node 1 belongs to a station first spelt "oak".
    LoadNetwork(window, StationNetwork({"oak (Red)", "OAK (Blue)"}, {}));
    // The remembered node 1 is now "OAK (Blue)", while the list shows the spelling of node 0. Only
    // a search that ignores case finds the entry.
    EXPECT_EQ(SelectedTextOf(window, kStartStationList), "oak");
  });
}

TEST_F(MainWindowTest, ReplacedNetworkClearsTimeButKeepsRouteList) {
  RunWindow([&](Dialog& window) {
    LoadNetwork(window, ElmChangeNetwork());
    Route(window, "Ash", "Oak");
    // The same network loaded afresh: nothing in it has been searched.
    LoadNetwork(window, ElmChangeNetwork());
    // Closing the editor does not touch the route list, so the old route stays although its time
    // is gone.
    EXPECT_EQ(ItemsOf(window, kRouteList).size(), 4u);
    EXPECT_EQ(TextOf(window, kTimeDisplay), "");
    EXPECT_EQ(SelectedTextOf(window, kStartStationList), "Ash");
  });
}

TEST_F(MainWindowTest, RememberedIndexesBeyondSmallerNetworkOnlyEmptyRouteList) {
  RunWindow([&](Dialog& window) {
    LoadNetwork(window, StationNetwork({"Pine (Red)", "Oak (Red)", "Elm (Red)", "Pine (Blue)",
                                        "Oak (Blue)", "Ash (Blue)"},
                                       {{5, 3, 100, Direction::OneWay}}));
    Route(window, "Ash", "Pine");
    ASSERT_EQ(ItemsOf(window, kRouteList), (Strings{"Ash (Blue)", "Pine (Blue)"}));
    ASSERT_EQ(program.fromNode, 5);
    // The route ended at Pine (Blue), node 3, but the remembered destination is still the
    // station's first node. The network loaded next has two nodes, so 0 remains valid and 5 does
    // not.
    ASSERT_EQ(program.toNode, 0);

    LoadNetwork(window,
                StationNetwork({"Pine (Red)", "Oak (Red)"}, {{0, 1, 10, Direction::OneWay}}));
    // Node 5 does not exist any more, so no start is selected, while node 0 is still Pine.
    EXPECT_EQ(SelectionOf(window, kStartStationList), -1);
    EXPECT_EQ(SelectedTextOf(window, kDestinationStationList), "Pine");
    EXPECT_EQ(ItemsOf(window, kRouteList).size(), 2u);

    const size_t rectanglesBefore = RectanglesDrawn();
    // "Go" clears the old route and time but must not search from a node that is not there; the
    // rectangle count shows that it did not.
    window.UserClick(kGoButton);
    EXPECT_TRUE(ItemsOf(window, kRouteList).empty());
    EXPECT_EQ(TextOf(window, kTimeDisplay), "");
    EXPECT_EQ(RectanglesDrawn(), rectanglesBefore);
    // The index is kept as it was, neither reset nor cut down to the smaller network.
    EXPECT_EQ(program.fromNode, 5);
  });
}

// --- What the window ignores ----------------------------------------------------------------

// With the focus on a station list Enter has no button to press: the window has no default.
TEST_F(MainWindowTest, EscapeAndEnterOnAStationListDoNothing) {
  RunWindow([&](Dialog& window) {
    LoadNetwork(window, ElmChangeNetwork());
    Route(window, "Ash", "Oak");
    const size_t rectanglesBefore = RectanglesDrawn();
    // The focus decides what Enter does: on a button it could press that button, on a list it
    // would need a default one.
    window.UserFocus(kDestinationStationList);
    window.UserKey(DialogKey::Escape);
    window.UserKey(DialogKey::Enter);
    // Escape reaches the window as a cancel, which must not close it.
    EXPECT_FALSE(window.ended());
    EXPECT_EQ(ItemsOf(window, kRouteList).size(), 4u);
    EXPECT_EQ(RectanglesDrawn(), rectanglesBefore);
  });
}

TEST_F(MainWindowTest, CommandsHandledOrPassedOn) {
  struct Case {
    int id;
    Notification notification;
    bool handled;
  } cases[] = {
      {IDOK, BN_CLICKED, true},
      {IDCANCEL, BN_CLICKED, true},
      {kTimeDisplay, BN_CLICKED, true},
      {kRouteList, LBN_SELCHANGE, true},
      {4242, BN_CLICKED, true},
      // A station list handles only a change of its selection.
      {kStartStationList, 3, false},
      {kDestinationStationList, 3, false},
  };
  RunWindow([&](Dialog& window) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.id);
      // Send returns whether the window procedure handled the message. Even an unknown id such as
      // 4242 counts as handled; only the station lists pass on notifications they do not use.
      EXPECT_EQ(window.Send({WM_COMMAND, c.id, c.notification}), c.handled);
      EXPECT_FALSE(window.ended());
    }
    // No command in the table is a change of a station list's selection, so the remembered nodes
    // keep their starting value.
    EXPECT_EQ(program.fromNode, 0);
    EXPECT_EQ(program.toNode, 0);
  });
}

TEST_F(MainWindowTest, PaintDrawsWindowAfreshAndIsLeftToDefault) {
  RunWindow([&](Dialog& window) {
    // The procedure draws the window and still answers false, which leaves the message to the
    // default handling.
    EXPECT_FALSE(window.Send({WM_PAINT}));
    const auto calls = backend.DrawCallsFor("MainWindow");
    // Has to be an ASSERT, since the next line reads the first element.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, HeadlessBackend::DrawKind::Repaint);
  });
}

TEST_F(MainWindowTest, CloseEndsWindowWithZero) {
  // The empty script leaves only the closing that RunWindow does itself.
  RunWindow([](Dialog&) {});
  ASSERT_EQ(backend.closedDialogs().size(), 1u);
  EXPECT_EQ(backend.closedDialogs()[0].result, 0);
}

// --- Station lists --------------------------------------------------------------------------

TEST_F(MainWindowTest, FillStationComboListsEachStationOnceSorted) {
  RunWindow([&](Dialog& window) {
    auto network = StationNetwork(
        {"Oak (Red)", "Elm (Red)", "oak (Blue)", "Ash", "Elm (Green)", "Mill (Blue)"}, {});
    // A node added after the flags were computed has none and is not listed yet.
    network->AppendNode("Zinc (Red)");
    SendDlgItemMessage(window, kStartStationList, CB_ADDSTRING, "Stale");
    // Selecting the stale entry lets the checks below show that filling drops both the old entries
    // and the old selection.
    SendDlgItemMessage(window, kStartStationList, CB_SETCURSEL, 0);

    FillStationCombo(window, kStartStationList, *network);
    // Oak is spelt as in its first node, "Oak (Red)", and "oak (Blue)" adds no second entry.
    EXPECT_EQ(ItemsOf(window, kStartStationList), (Strings{"Ash", "Elm", "Mill", "Oak"}));
    EXPECT_EQ(SelectionOf(window, kStartStationList), -1);
    EXPECT_TRUE(ItemsOf(window, kDestinationStationList).empty());
  });
}

// --- Templates ------------------------------------------------------------------------------

TEST(DialogTemplates, FoundByNameWithoutRegardToCase) {
  struct Case {
    const char* name;
    const DialogTemplate* expected;
  } cases[] = {
      {"MainWindow", &kMainWindowTemplate},
      {"MAINWINDOW", &kMainWindowTemplate},
      {"NetworkEdit", &kNetworkEditTemplate},
      {"edittype", &kEditTypeTemplate},
      {"AddNode", &kAddNodeTemplate},
      {"Main", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares addresses: the lookup has to return the template object itself. "Main" finds
    // nothing, so the whole name has to match and not just its beginning.
    EXPECT_EQ(FindDialogTemplate(c.name), c.expected);
  }
}

TEST(DialogTemplates, MainWindowHasNoDefaultButtonAndTheControlsItsProcedureUses) {
  // This is why Enter on a station list presses nothing.
  EXPECT_EQ(FindDefaultButton(kMainWindowTemplate), nullptr);
  struct Case {
    int id;
    ControlKind kind;
  } cases[] = {
      {kEditNetworkButton, ControlKind::PushButton},
      {kStartStationList, ControlKind::ComboBox},
      {kDestinationStationList, ControlKind::ComboBox},
      {kTimeDisplay, ControlKind::Static},
      {kRouteList, ControlKind::ListBox},
      {kGoButton, ControlKind::PushButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto& controls = kMainWindowTemplate.controls;
    const auto matching = std::count_if(controls.begin(), controls.end(),
                                        [&](const ControlTemplate& t) { return t.id == c.id; });
    // The window procedure reaches its controls by id, so each id has to occur exactly once. The
    // ASSERT also guarantees that the search below finds an element before it is dereferenced.
    ASSERT_EQ(matching, 1);
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [&](const ControlTemplate& t) { return t.id == c.id; });
    EXPECT_EQ(found->kind, c.kind);
  }
}

}  // namespace
