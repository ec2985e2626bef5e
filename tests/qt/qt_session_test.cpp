// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program behind real Qt widgets, offscreen: the entry routine with its notice, the
// route planner window, the network editor with its nested dialogs, and Qt's own file dialogs
// and message boxes, all driven with mouse clicks and key presses as a user drives them.

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "network/network.h"
#include "resources/add_node_template.h"
#include "resources/edit_type_template.h"
#include "resources/main_window_template.h"
#include "resources/network_edit_template.h"
#include "support/network_compare.h"
#include "support/paths.h"
#include "support/session_support.h"
#include "ui/network_edit.h"
#include "ui/program_state.h"

namespace fs = std::filesystem;

namespace {

// --- The worked example: four nodes on two lines, a change of line at Elm ------------------

const QStringList kExampleNodes = {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"};

struct TypeRow {
  const char* name;
  const char* speed;
};
const TypeRow kExampleTypes[] = {{"Red", "100"}, {"Blue", "90"}, {"Change", "50"}};

struct LinkRow {
  int from, to;
  const char* time;  // as typed
  int type;
};
const LinkRow kExampleLinks[] = {
    {0, 1, "100", 0}, {1, 0, "100", 0}, {1, 2, "30", 2},
    {2, 1, "30", 2},  {2, 3, "200", 1}, {3, 2, "200", 1},
};

// The same network made in memory, for the tests that start from it.
std::unique_ptr<Network> ExampleNetwork() {
  auto network = std::make_unique<Network>();
  for (const QString& name : kExampleNodes) network->AppendNode(name.toStdString());
  for (const TypeRow& type : kExampleTypes) {
    network->AppendType(type.name, static_cast<uint16_t>(std::stoi(type.speed)));
  }
  for (const LinkRow& link : kExampleLinks) {
    network->SetLinkTime(link.from, link.to, static_cast<int16_t>(std::stoi(link.time)));
    network->SetLinkType(link.from, link.to, static_cast<int16_t>(link.type));
  }
  return network;
}

// --- The windows' controls -----------------------------------------------------------------

struct Planner {
  explicit Planner(QDialog* shown)
      : window(shown),
        start(FindControl<QComboBox>(shown, kStartStationList)),
        destination(FindControl<QComboBox>(shown, kDestinationStationList)),
        route(FindControl<QListWidget>(shown, kRouteList)),
        time(FindControl<QLabel>(shown, kTimeDisplay)) {}
  bool Complete() const { return start && destination && route && time; }

  // Chooses the two stations in their lists and presses "Go".
  void Go(const QString& from, const QString& to) const {
    ChooseEntry(start, from);
    ChooseEntry(destination, to);
    ClickControl(window, kGoButton);
  }

  QDialog* window;
  QComboBox* start;
  QComboBox* destination;
  QListWidget* route;
  QLabel* time;
};

struct Editor {
  explicit Editor(QDialog* shown)
      : window(shown),
        nodes(FindControl<QComboBox>(shown, kNodeCombo)),
        partners(FindControl<QListWidget>(shown, kPartnerList)),
        linkBox(FindControl<QCheckBox>(shown, kLinkBox)),
        time(FindControl<QLineEdit>(shown, kTimeField)),
        types(FindControl<QComboBox>(shown, kTypeCombo)) {}
  bool Complete() const { return nodes && partners && linkBox && time && types; }

  // Shows the link from node `from` to node `to`: the node from its drop-down list, the
  // partner clicked in the link list.
  void ShowLink(int from, int to) const {
    ChooseFromPopup(nodes, from);
    ClickListEntry(partners, to);
  }

  QDialog* window;
  QComboBox* nodes;
  QListWidget* partners;
  QCheckBox* linkBox;
  QLineEdit* time;
  QComboBox* types;
};

// The time of the link from `from` to `to` as the Time field shows it: 16 bits, unsigned.
QString StoredTime(int from, int to) {
  return QString::number(static_cast<uint16_t>(program.currentNetwork->linkTime[from][to]));
}

// --- The editor's nested dialogs -----------------------------------------------------------

// "Create new node": types the name into the new-node dialog and presses Enter, which is "OK".
void CreateNode(const Editor& editor, const QString& name, const std::string& screenshot) {
  WhenDialogOpens([name, screenshot](QDialog* dialog) {
    ClosesOnExit guard(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Create New Node");
    auto* field = FindControl<QLineEdit>(dialog, kNodeNameField);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(field->hasFocus());
    TypeText(field, name);
    if (!screenshot.empty()) SaveSessionScreenshot(dialog, screenshot);
    QTest::keyClick(field, Qt::Key_Return);
  });
  ClickControl(editor.window, kCreateNodeButton);
}

// "Edit types": adds every type of `rows` from the name and speed fields with "Add".
void AddTypes(const Editor& editor, const std::vector<TypeRow>& rows) {
  WhenDialogOpens([rows](QDialog* dialog) {
    ClosesOnExit guard(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Edit Types");
    auto* list = FindControl<QListWidget>(dialog, kTypeList);
    auto* name = FindControl<QLineEdit>(dialog, kTypeNameField);
    auto* speed = FindControl<QLineEdit>(dialog, kTypeSpeedField);
    ASSERT_TRUE(list && name && speed);
    QStringList added;
    for (const TypeRow& row : rows) {
      SCOPED_TRACE(row.name);
      Retype(name, row.name);
      Retype(speed, row.speed);
      ClickControl(dialog, kAddTypeButton);
      added.append(row.name);
      // The new type is listed last and selected; the fields keep what was typed.
      EXPECT_EQ(Entries(list), added);
      EXPECT_EQ(list->currentRow(), added.size() - 1);
      EXPECT_EQ(name->text(), row.name);
      EXPECT_EQ(speed->text(), row.speed);
    }
    SaveSessionScreenshot(dialog, "session-type-editor.png");
    ClickControl(dialog, kEditTypeOk);
  });
  ClickControl(editor.window, kEditTypesButton);
}

// Makes the link of `row`, never set before: shows it, clicks the Link box, types the time key
// by key over the time shown and chooses the type.
void MakeLink(const Editor& editor, const LinkRow& row) {
  SCOPED_TRACE(testing::Message() << "link " << row.from << " -> " << row.to);
  editor.ShowLink(row.from, row.to);
  // No link yet: no mark, and the time it would have, 1 s, in the disabled field.
  EXPECT_FALSE(editor.linkBox->isChecked());
  EXPECT_FALSE(editor.time->isEnabled());
  EXPECT_FALSE(editor.types->isEnabled());
  EXPECT_EQ(editor.time->text(), "1");

  QTest::mouseClick(editor.linkBox, Qt::LeftButton);
  EXPECT_TRUE(editor.linkBox->isChecked());
  ASSERT_TRUE(editor.time->isEnabled());
  EXPECT_TRUE(editor.types->isEnabled());
  EXPECT_EQ(program.currentNetwork->linkTime[row.from][row.to], 1);

  editor.time->setFocus();
  QTest::keyClick(editor.time, Qt::Key_A, Qt::ControlModifier);
  QString typed;
  for (const QChar digit : QString(row.time)) {
    TypeText(editor.time, digit);
    typed += digit;
    // Every key is stored at once, and the field goes on showing what was typed.
    EXPECT_EQ(StoredTime(row.from, row.to), typed);
    EXPECT_EQ(editor.time->text(), typed);
    EXPECT_EQ(editor.time->cursorPosition(), typed.size());
  }
  ChooseFromPopup(editor.types, row.type);
  EXPECT_EQ(program.currentNetwork->linkType[row.from][row.to], row.type);
}

// --- The file dialogs ----------------------------------------------------------------------

// The next file dialog: checks its title, goes to `folder`, chooses `filter` when given, and
// enters `name`. `beforeEnter` runs just before the name is entered.
void ChooseFileInDialog(const QString& title, const fs::path& folder, const QString& filter,
                        const QString& name, std::function<void(QDialog*)> beforeEnter = {}) {
  WhenDialogOpens([=](QDialog* files) {
    ClosesOnExit guard(files);
    EXPECT_EQ(files->windowTitle(), title);
    GoToFolder(files, folder);
    if (!filter.isEmpty()) ChooseFileFilter(files, filter);
    if (beforeEnter) beforeEnter(files);
    EnterFileName(files, name);
  });
}

// --- The route planner ---------------------------------------------------------------------

using QtSessionTest = ProgramSessionTest;

const QStringList kSmallScriptStations = {"Ash", "Birch", "Cedar", "Elm", "Oak", "Pine"};

TEST_F(QtSessionTest, RoutePlannerListsTheQuickestRouteOfALoadedScript) {
  folder.Write("small.scr", ReadWholeFile(SourcePath("examples/small.scr")));
  folder.Write("plan.ntw", "");
  folder.Write("notes.txt", "");
  const fs::path dir = folder.path();

  RunProgram([dir](QDialog* window) {
    const Planner planner(window);
    ASSERT_TRUE(planner.Complete());
    EXPECT_EQ(window->windowTitle(), "Linwerk");
    EXPECT_EQ(planner.start->count(), 0);
    EXPECT_EQ(planner.time->text(), "Time");

    WhenDialogOpens([dir](QDialog* editorWindow) {
      ClosesOnExit guard(editorWindow);
      const Editor editor(editorWindow);
      ASSERT_TRUE(editor.Complete());
      ChooseFileInDialog("Open Network", dir, {}, "small.scr", [](QDialog* files) {
        EXPECT_EQ(ListedFiles(files), QStringList{"plan.ntw"});
        ChooseFileFilter(files, "Script files(*.SCR)");
        EXPECT_EQ(ListedFiles(files), QStringList{"small.scr"});
      });
      ClickControl(editorWindow, kLoadNetworkButton);
      EXPECT_EQ(Entries(editor.nodes).size(), 8);
      EXPECT_EQ(Entries(editor.nodes).value(0), "Elm (Red)");
      EXPECT_EQ(Entries(editor.types), (QStringList{"Red", "Blue", "Green", "<Intersection>"}));
      ClickControl(editorWindow, kNetworkEditOk);
    });
    ClickControl(window, kEditNetworkButton);
    EXPECT_EQ(Entries(planner.start), kSmallScriptStations);
    EXPECT_EQ(Entries(planner.destination), kSmallScriptStations);

    // Sections of 100 and 50 take 150 s and 105 s; changing Red to Blue 120 s, back 90 s.
    const struct {
      QString from, to;
      QStringList route;
      QString time;
    } cases[] = {
        {"Elm", "Pine", {"Elm (Red)", "Oak (Red)", "Oak (Blue)", "Pine (Blue)"}, "375"},
        {"Pine", "Elm", {"Pine (Blue)", "Oak (Blue)", "Oak (Red)", "Elm (Red)"}, "345"},
        // The same station: its first node alone.
        {"Oak", "Oak", {"Oak (Red)"}, "0"},
        {"Elm", "Pine", {"Elm (Red)", "Oak (Red)", "Oak (Blue)", "Pine (Blue)"}, "375"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE((c.from + " to " + c.to).toStdString());
      planner.Go(c.from, c.to);
      EXPECT_EQ(Entries(planner.route), c.route);
      EXPECT_EQ(planner.time->text(), c.time);
      EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor stayed";
    }
    SaveSessionScreenshot(window, "session-route-planner.png");

    // Escape closes nothing and changes nothing, wherever the focus is.
    for (QWidget* focus : {static_cast<QWidget*>(planner.start),
                           static_cast<QWidget*>(FindControl(window, kGoButton))}) {
      focus->setFocus();
      QTest::keyClick(focus, Qt::Key_Escape);
      EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(Entries(planner.route).size(), 4);
    EXPECT_EQ(planner.time->text(), "375");
    window->close();
  });
  EXPECT_EQ(program.currentNetwork, nullptr);
}

// --- A whole editing session ---------------------------------------------------------------

TEST_F(QtSessionTest, NetworkBuiltInTheEditorIsSavedLoadedAndRouted) {
  folder.Write("notes.txt", "");
  const fs::path dir = folder.path();

  RunProgram([dir](QDialog* window) {
    const Planner planner(window);
    ASSERT_TRUE(planner.Complete());
    WhenDialogOpens([dir](QDialog* editorWindow) {
      ClosesOnExit guard(editorWindow);
      const Editor editor(editorWindow);
      ASSERT_TRUE(editor.Complete());
      EXPECT_EQ(editorWindow->windowTitle(), "Edit Network");

      QStringList created;
      for (const QString& name : kExampleNodes) {
        CreateNode(editor, name, created.isEmpty() ? "session-new-node.png" : "");
        created.append(name);
        // Listed last in both lists at once, with nothing selected.
        EXPECT_EQ(Entries(editor.nodes), created);
        EXPECT_EQ(Entries(editor.partners), created);
        EXPECT_EQ(editor.nodes->currentIndex(), -1);
      }
      AddTypes(editor, {std::begin(kExampleTypes), std::end(kExampleTypes)});
      EXPECT_EQ(Entries(editor.types), (QStringList{"Red", "Blue", "Change"}));

      for (const LinkRow& link : kExampleLinks) MakeLink(editor, link);
      EXPECT_TRUE(SameNetwork(*ExampleNetwork(), *program.currentNetwork));
      // The editor showing the link from Oak (Blue) to Elm (Blue).
      EXPECT_EQ(editor.time->text(), "200");
      EXPECT_EQ(editor.types->currentText(), "Blue");
      SaveSessionScreenshot(editorWindow, "session-network-editor.png");

      // Saved under a name typed without extension: the file gets ".ntw".
      ChooseFileInDialog("Save Network", dir, {}, "worked");
      ClickControl(editorWindow, kSaveNetworkButton);
      EXPECT_TRUE(fs::is_regular_file(dir / "worked.ntw"));
      EXPECT_FALSE(fs::exists(dir / "worked"));

      ClickControl(editorWindow, kNewNetworkButton);
      EXPECT_EQ(editor.nodes->count(), 0);
      EXPECT_EQ(editor.partners->count(), 0);
      EXPECT_EQ(editor.types->count(), 0);
      EXPECT_EQ(program.currentNetwork->nodeCount, 0);

      // The saved file shows under the network filter, which the Open dialog starts with.
      ChooseFileInDialog("Open Network", dir, {}, "worked.ntw", [](QDialog* files) {
        EXPECT_EQ(qobject_cast<QFileDialog*>(files)->selectedNameFilter(), "Network files(*.NTW)");
        EXPECT_EQ(ListedFiles(files), QStringList{"worked.ntw"});
      });
      ClickControl(editorWindow, kLoadNetworkButton);
      EXPECT_EQ(Entries(editor.nodes), kExampleNodes);
      EXPECT_EQ(Entries(editor.types), (QStringList{"Red", "Blue", "Change"}));
      EXPECT_TRUE(SameNetwork(*ExampleNetwork(), *program.currentNetwork));
      ClickControl(editorWindow, kNetworkEditOk);
    });
    ClickControl(window, kEditNetworkButton);

    // Every station once, sorted; no station chosen yet, so both show that of node 0.
    const QStringList stations = {"Ash", "Elm", "Oak"};
    EXPECT_EQ(Entries(planner.start), stations);
    EXPECT_EQ(Entries(planner.destination), stations);
    EXPECT_EQ(planner.start->currentText(), "Ash");
    EXPECT_EQ(planner.destination->currentText(), "Ash");

    planner.Go("Ash", "Oak");
    EXPECT_EQ(Entries(planner.route), kExampleNodes);
    EXPECT_EQ(planner.time->text(), "330");
    window->close();
  });
}

// The Time field stores every key at once and shows the stored number; when that number reads
// other than what was typed, the cursor keeps its place among the digits after it, so typing
// goes on where the user was typing.
TEST_F(QtSessionTest, TimeFieldKeepsTheCursorWhereTypingGoesOn) {
  program.currentNetwork = ExampleNetwork();
  program.currentNetwork->SetLinkTime(0, 1, 45);
  // Keys: digits are typed; '*' is Ctrl+A, '<' Backspace, '^' Home.
  const struct {
    const char* keys;
    const char* shown;
    int cursor;
  } cases[] = {
      {"*120", "120", 3}, {"<<120", "120", 3},  // the emptied field shows 0
      {"*07", "7", 1},                          // a leading zero is not kept
      {"^1", "145", 1},   {"^01", "145", 1},    // the zero vanishes; the 1 goes where it stood
      {"<9", "49", 2},
  };
  RunEditor([&cases](QDialog* window) {
    const Editor editor(window);
    ASSERT_TRUE(editor.Complete());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.keys);
      program.currentNetwork->SetLinkTime(0, 1, 45);
      editor.ShowLink(0, 1);
      ASSERT_EQ(editor.time->text(), "45");
      ASSERT_TRUE(editor.time->isEnabled());
      editor.time->setFocus();
      QTest::keyClick(editor.time, Qt::Key_End);
      for (const char* key = c.keys; *key != '\0'; ++key) {
        switch (*key) {
          case '*':
            QTest::keyClick(editor.time, Qt::Key_A, Qt::ControlModifier);
            break;
          case '<':
            QTest::keyClick(editor.time, Qt::Key_Backspace);
            break;
          case '^':
            QTest::keyClick(editor.time, Qt::Key_Home);
            break;
          default:
            TypeText(editor.time, QString(QChar(*key)));
        }
        EXPECT_EQ(editor.time->text(), StoredTime(0, 1)) << "after key " << key - c.keys;
      }
      EXPECT_EQ(editor.time->text(), c.shown);
      EXPECT_EQ(editor.time->cursorPosition(), c.cursor);
    }
    ClickControl(window, kNetworkEditOk);
  });
}

// --- Refused files -------------------------------------------------------------------------

TEST_F(QtSessionTest, RefusedFileIsNamedInAMessageAndTheNetworkStays) {
  const struct {
    const char* file;
    std::string bytes;
    const char* filter;
    const char* where;
  } cases[] = {
      // Line 3 should be the next pair of line codes.
      {"broken.scr", "R-B\r\n120\r\nR\r\n5\r\n*\r\n*\r\n", "Script files(*.SCR)", "line 3"},
      // Two nodes announced, none there.
      {"damaged.ntw", std::string("\x02\x00", 2), "Network files(*.NTW)", "byte "},
  };
  for (const auto& c : cases) folder.Write(c.file, c.bytes);
  program.currentNetwork = ExampleNetwork();
  const Network* before = program.currentNetwork.get();
  const fs::path dir = folder.path();

  RunEditor([&](QDialog* window) {
    const Editor editor(window);
    ASSERT_TRUE(editor.Complete());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.file);
      const QString file = c.file, where = c.where;
      auto told = std::make_shared<bool>(false);
      ChooseFileInDialog("Open Network", dir, c.filter, file, [told, file, where](QDialog*) {
        WhenDialogOpens([told, file, where](QDialog* message) {
          ClosesOnExit guard(message);
          auto* box = qobject_cast<QMessageBox*>(message);
          ASSERT_NE(box, nullptr) << "no message box";
          EXPECT_EQ(box->windowTitle(), "Open Network");
          EXPECT_TRUE(box->text().contains(file)) << box->text().toStdString();
          EXPECT_TRUE(box->text().contains(where)) << box->text().toStdString();
          *told = true;
          QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
      });
      ClickControl(window, kLoadNetworkButton);
      EXPECT_TRUE(*told);
      EXPECT_EQ(program.currentNetwork.get(), before);
      EXPECT_TRUE(SameNetwork(*ExampleNetwork(), *program.currentNetwork));
      EXPECT_EQ(Entries(editor.nodes), kExampleNodes);
      EXPECT_TRUE(window->isEnabled());
    }
    ClickControl(window, kNetworkEditOk);
  });
}

}  // namespace
