// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a GTFS feed through the network editor's "Load network" button and Qt's own file
// dialog, offscreen: the feed type in the dialog, the network in the editor's lists, the wait
// cursor gone afterwards, and a refused feed's message with the current network kept.

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "network/network.h"
#include "resources/network_edit_template.h"
#include "support/gtfs_feeds.h"
#include "support/paths.h"
#include "support/session_support.h"
#include "ui/program_state.h"

namespace {

using QtGtfsOpenTest = ProgramSessionTest;

// The next file dialog: the feed `name` chosen with the feed type; `beforeEnter` runs just
// before the name is entered.
void ChooseFeed(const std::filesystem::path& folder, const QString& name,
                std::function<void()> beforeEnter = {}) {
  WhenDialogOpens([=](QDialog* files) {
    ClosesOnExit guard(files);
    EXPECT_EQ(files->windowTitle(), "Open Network");
    GoToFolder(files, folder);
    ChooseFileFilter(files, "GTFS feeds(*.ZIP)");
    EXPECT_EQ(ListedFiles(files), (QStringList{"broken.zip", "lirr.zip"}));
    if (beforeEnter) beforeEnter();
    EnterFileName(files, name);
  });
}

TEST_F(QtGtfsOpenTest, AFeedLoadsThroughTheFileDialog) {
  folder.Write("lirr.zip", ReadWholeFile(SourcePath("tests/data/gtfs/mta-lirr.zip")));
  folder.Write("broken.zip", FeedZipBytes({{"stops.txt", "stop_id,stop_name\nA,Alpha\nB,B\"\n"},
                                           {"routes.txt", "route_id,route_type\n"},
                                           {"trips.txt", "route_id,trip_id\n"},
                                           {"stop_times.txt", "trip_id\n"}}));
  folder.Write("notes.txt", "");
  const std::filesystem::path dir = folder.path();
  RunEditor([dir](QDialog* editor) {
    ClosesOnExit guard(editor);
    auto* nodes = FindControl<QComboBox>(editor, kNodeCombo);
    auto* types = FindControl<QComboBox>(editor, kTypeCombo);
    ASSERT_NE(nodes, nullptr);
    ASSERT_NE(types, nullptr);
    ChooseFeed(dir, "lirr.zip");
    ClickControl(editor, kLoadNetworkButton);
    EXPECT_EQ(nodes->count(), 225);
    EXPECT_EQ(nodes->itemText(0), "Jamaica (Babylon Branch)");
    EXPECT_EQ(types->count(), 14);
    EXPECT_EQ(types->itemText(13), "<Intersection>");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor stayed";

    // A feed with broken quoting: a message naming the file, the table and the line, and the
    // feed loaded before stays.
    auto told = std::make_shared<bool>(false);
    ChooseFeed(dir, "broken.zip", [told] {
      WhenDialogOpens([told](QDialog* box) {
        ClosesOnExit boxGuard(box);
        auto* message = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(message, nullptr) << "no message box";
        EXPECT_EQ(message->windowTitle(), "Open Network");
        EXPECT_TRUE(message->text().contains("broken.zip: stops.txt line 3"))
            << message->text().toStdString();
        *told = true;
        QTest::mouseClick(message->button(QMessageBox::Ok), Qt::LeftButton);
      });
    });
    ClickControl(editor, kLoadNetworkButton);
    EXPECT_EQ(nodes->count(), 225);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor stayed";
    EXPECT_TRUE(*told);
    ClickControl(editor, kNetworkEditOk);
  });
  ASSERT_NE(program.currentNetwork, nullptr);
  EXPECT_EQ(program.currentNetwork->nodeCount, 225);
}

}  // namespace
