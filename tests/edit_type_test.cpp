// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/edit_type_template.h"
#include "support/editor_fixture.h"
#include "ui/edit_type.h"
#include "ui/program_state.h"

namespace {

using Names = std::vector<std::string>;

// Drives the type-editing dialog with scripted user actions and checks that the dialog, the
// network and program.currentType stay in step. A test sets up the program state, hands RunTypes a
// script that acts on the open dialog, then checks what the network holds once the script has run.
// Types live in the parallel vectors typeNames and typeSpeed, and currentType is the index into
// both that the dialog opens on. That index outlives a run, so a test that selects inside a loop
// must set it again each round.
class EditTypeTest : public EditorTest {
 protected:
  EditTypeTest() {
    program.currentNetwork = MakeNetwork({"Elm (Red)"}, {"Red", "Blue", "Green"});
    // Three different speeds show which type the fields were loaded from. A type from MakeNetwork
    // alone has speed 100, as the one-type network further down shows.
    network().typeSpeed = {100, 80, 120};
  }

  void RunTypes(HeadlessBackend::Script script) {
    Run(kEditTypeTemplate, EditTypeProc, std::move(script));
  }

  static void ExpectFields(const Dialog& d, const std::string& name, const std::string& speed) {
    EXPECT_EQ(TextOf(d, kTypeNameField), name);
    EXPECT_EQ(TextOf(d, kTypeSpeedField), speed);
  }
  // Changes only the two fields. The network sees the text when another type is selected or Add is
  // clicked.
  static void Type(Dialog& d, const std::string& name, const std::string& speed) {
    d.UserEditText(kTypeNameField, name);
    d.UserEditText(kTypeSpeedField, speed);
  }
};

TEST_F(EditTypeTest, OpensOnTheRememberedType) {
  // Index 2 shows that the remembered index is used, since a dialog that simply opened on the
  // first entry would pass with 0.
  for (int16_t remembered : {int16_t{0}, int16_t{2}}) {
    SCOPED_TRACE(remembered);
    program.currentType = remembered;
    RunTypes([&](Dialog& d) {
      EXPECT_EQ(ItemsOf(d, kTypeList), (Names{"Red", "Blue", "Green"}));
      EXPECT_EQ(SelectionOf(d, kTypeList), remembered);
      ExpectFields(d, network().typeNames[remembered],
                   std::to_string(network().typeSpeed[remembered]));
      d.UserClick(kEditTypeOk);
    });
  }
}

TEST_F(EditTypeTest, SelectingAnotherTypeStoresTheFieldsIntoThePreviousOne) {
  RunTypes([&](Dialog& d) {
    Type(d, "Crimson", "95");
    // The order matters here: the fields are first stored into type 0, then loaded from type 2.
    // Loading first would lose Crimson and 95.
    d.UserSelect(kTypeList, 2);
    ExpectFields(d, "Green", "120");
    // The list is not refilled: the renamed entry shows its old name.
    EXPECT_EQ(ItemsOf(d, kTypeList), (Names{"Red", "Blue", "Green"}));
    d.UserClick(kEditTypeOk);
  });
  EXPECT_EQ(network().typeNames, (Names{"Crimson", "Blue", "Green"}));
  EXPECT_EQ(network().typeSpeed, (std::vector<uint16_t>{95, 80, 120}));
  EXPECT_EQ(program.currentType, 2);
  // Node names keep their type part.
  EXPECT_EQ(network().nodeNames[0], "Elm (Red)");
}

TEST_F(EditTypeTest, ClosingDropsWhatWasTypedSinceTheLastSelection) {
  // OK and Cancel behave alike: neither stores the fields and both end with result 0. The second
  // round opens on type 0 again because nothing was selected in the first.
  for (int button : {kEditTypeOk, kEditTypeCancel}) {
    SCOPED_TRACE(button);
    RunTypes([&](Dialog& d) {
      Type(d, "Changed", "1");
      d.UserClick(button);
    });
    EXPECT_EQ(network().typeNames[0], "Red");
    EXPECT_EQ(network().typeSpeed[0], 100);
    EXPECT_EQ(backend.closedDialogs().back().result, 0);
  }
}

// Bad or oversized input is stored in reduced form, not refused: text without a number gives speed
// 0, 65536 gives 0 where 65535 still fits, and a 120-character name is cut to 98.
TEST_F(EditTypeTest, FieldsAreReadAsTheDialogItemsGiveThem) {
  struct {
    std::string name;
    std::string speed;
    std::string storedName;
    uint16_t storedSpeed;
  } cases[] = {
      {"", "", "", 0},
      {"Blue", "fast", "Blue", 0},  // duplicate names are not refused
      {"Red", "65535", "Red", 65535},
      {"Red", "65536", "Red", 0},
      {std::string(120, 'n'), "7", std::string(98, 'n'), 7},  // 100-byte buffer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + "/" + c.speed);
    // The round before ended on type 1. Without this reset the typed text would go to type 1, and
    // the checks on type 0 would fail.
    program.currentType = 0;
    RunTypes([&](Dialog& d) {
      Type(d, c.name, c.speed);
      d.UserSelect(kTypeList, 1);
      d.UserClick(kEditTypeOk);
    });
    EXPECT_EQ(network().typeNames[0], c.storedName);
    EXPECT_EQ(network().typeSpeed[0], c.storedSpeed);
  }
}

TEST_F(EditTypeTest, SpeedFieldTakesOnlyWhatItCanShow) {
  RunTypes([&](Dialog& d) {
    d.UserEditText(kTypeSpeedField, "12345");
    // Read back instead of assumed, so the test does not depend on how much of 12345 the field
    // accepts.
    const std::string shown = TextOf(d, kTypeSpeedField);
    d.UserEditText(kTypeSpeedField, std::string(40, '9'));
    // An overlong text is refused as a whole; the field keeps what it had.
    EXPECT_EQ(TextOf(d, kTypeSpeedField), shown);
    d.UserClick(kEditTypeOk);
  });
}

TEST_F(EditTypeTest, AddAppendsATypeFromTheFieldsAndSelectsIt) {
  // Starting on the last type shows that Add leaves the current one alone: Green keeps its name
  // and 120, while the new entry gets index 3.
  program.currentType = 2;
  RunTypes([&](Dialog& d) {
    Type(d, "Blue", "60");
    d.UserClick(kAddTypeButton);
    EXPECT_EQ(ItemsOf(d, kTypeList), (Names{"Red", "Blue", "Green", "Blue"}));
    EXPECT_EQ(SelectionOf(d, kTypeList), 3);
    // The fields now stand for the new type.
    ExpectFields(d, "Blue", "60");
    d.UserClick(kEditTypeOk);
  });
  EXPECT_EQ(network().typeNames, (Names{"Red", "Blue", "Green", "Blue"}));
  EXPECT_EQ(network().typeSpeed, (std::vector<uint16_t>{100, 80, 120, 60}));
  EXPECT_EQ(program.currentType, 3);
}

TEST_F(EditTypeTest, AddRefillsTheListWithRenamedEntries) {
  RunTypes([&](Dialog& d) {
    d.UserEditText(kTypeNameField, "Crimson");
    // This stores Crimson into type 0 and loads Blue into the fields, so the Add that follows
    // appends a second Blue.
    d.UserSelect(kTypeList, 1);
    d.UserClick(kAddTypeButton);
    EXPECT_EQ(ItemsOf(d, kTypeList), (Names{"Crimson", "Blue", "Green", "Blue"}));
    d.UserClick(kEditTypeOk);
  });
}

TEST_F(EditTypeTest, EmptyNetworkTakesOnlyAdd) {
  program.currentNetwork = std::make_unique<Network>();
  RunTypes([&](Dialog& d) {
    EXPECT_TRUE(ItemsOf(d, kTypeList).empty());
    ExpectFields(d, "", "");
    d.UserClick(kAddTypeButton);
    EXPECT_EQ(ItemsOf(d, kTypeList), (Names{""}));
    EXPECT_EQ(SelectionOf(d, kTypeList), 0);
    d.UserClick(kEditTypeOk);
  });
  EXPECT_EQ(network().typeCount, 1);
  EXPECT_EQ(network().typeSpeed, (std::vector<uint16_t>{0}));
  EXPECT_EQ(program.currentType, 0);
}

TEST_F(EditTypeTest, AddToAFullNetworkIsRefusedWithAMessage) {
  // A network file may hold as many types as the 16-bit count takes; "Add" must then say so
  // and leave the network, the list and the fields alone instead of ending the program.
  constexpr int kFull = 32767;
  network().typeNames.resize(kFull, "T");
  network().typeSpeed.resize(kFull, 100);
  // typeCount is held apart from the vectors, so all three must be set to the same size.
  network().typeCount = kFull;
  program.currentType = 1;
  RunTypes([&](Dialog& d) {
    Type(d, "One more", "7");
    d.UserClick(kAddTypeButton);
    EXPECT_EQ(ItemsOf(d, kTypeList).size(), static_cast<size_t>(kFull));
    EXPECT_EQ(SelectionOf(d, kTypeList), 1);
    ExpectFields(d, "One more", "7");
    EXPECT_FALSE(d.ended());
    d.UserClick(kEditTypeOk);
  });
  EXPECT_EQ(network().typeCount, kFull);
  EXPECT_EQ(network().typeNames.size(), static_cast<size_t>(kFull));
  EXPECT_EQ(program.currentType, 1);
  // An assertion that stops the test, because front() on an empty list would be undefined.
  ASSERT_EQ(backend.messageBoxes().size(), 1u);
  const auto& box = backend.messageBoxes().front();
  EXPECT_EQ(box.owner, "EditType");
  EXPECT_NE(box.text.find(std::to_string(kFull)), std::string::npos);
  EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(EditTypeTest, RememberedTypeBeyondAReplacedNetworkIsInertUntilAdd) {
  // Index 2 lies past a network whose only valid index is 0, so no entry is selected and the
  // fields start empty.
  program.currentType = 2;
  program.currentNetwork = MakeNetwork({}, {"Only"});
  RunTypes([&](Dialog& d) {
    EXPECT_EQ(SelectionOf(d, kTypeList), -1);
    ExpectFields(d, "", "");
    Type(d, "Typed", "5");
    d.UserSelect(kTypeList, 0);
    // Not taken up: nothing stored, the fields stay.
    EXPECT_EQ(program.currentType, 2);
    ExpectFields(d, "Typed", "5");
    // Add appends at index 1 and makes currentType valid again, so the next selection is taken up.
    // It stores Typed and 5 back into type 1 before loading Only.
    d.UserClick(kAddTypeButton);
    EXPECT_EQ(program.currentType, 1);
    d.UserSelect(kTypeList, 0);
    ExpectFields(d, "Only", "100");
    d.UserClick(kEditTypeOk);
  });
  EXPECT_EQ(network().typeNames, (Names{"Only", "Typed"}));
  EXPECT_EQ(network().typeSpeed, (std::vector<uint16_t>{100, 5}));
}

TEST_F(EditTypeTest, ProcedureAnswersOnlyWhatItHandles) {
  struct {
    DialogMessage message;
    bool handled;
  } cases[] = {
      {{WM_COMMAND, kTypeList, 2}, false},
      {{WM_COMMAND, kTypeNameField, EN_UPDATE}, false},
      {{WM_COMMAND, kTypeSpeedField, EN_UPDATE}, false},
      {{WM_COMMAND, IDCANCEL, BN_CLICKED}, false},
      {{WM_PAINT}, false},
      {{WM_CLOSE}, false},
  };
  RunTypes([&](Dialog& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.message.id);
      EXPECT_EQ(d.Send(c.message), c.handled);
    }
    // Escape leaves the dialog open, in line with the unhandled IDCANCEL above; the dialog's own
    // Cancel button uses kEditTypeCancel.
    d.UserKey(DialogKey::Escape);
    EXPECT_FALSE(d.ended());
    d.UserKey(DialogKey::Enter);  // the default button: OK
    EXPECT_TRUE(d.ended());
  });
}

}  // namespace
