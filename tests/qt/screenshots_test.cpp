// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the user guide, taken from the program's real windows in the session a
// newcomer has: start the program, load the example network in the editor, look at a link,
// the types and the new-node dialog, then find a route. Before a picture is saved, the window
// is checked to show what the guide says it shows.
//
// The pictures go to the folder $LINWERK_PICTURE_DIR names (scripts/screenshots.sh copies them
// into docs/screenshots and data/icons); without it, to a temporary folder that is removed.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/qt/qt_icon.h"
#include "resources/add_node_template.h"
#include "resources/edit_type_template.h"
#include "resources/icon.h"
#include "resources/main_window_template.h"
#include "resources/network_edit_template.h"
#include "support/paths.h"
#include "support/qt_test_support.h"
#include "support/temp_dir.h"
#include "ui/app.h"
#include "ui/program_state.h"

namespace {

// Where the pictures go for this run.
class PictureFolder {
 public:
  PictureFolder() {
    if (const char* dir = std::getenv("LINWERK_PICTURE_DIR"); dir != nullptr && *dir != '\0') {
      path_ = dir;
      std::filesystem::create_directories(path_);
    } else {
      scratch_.emplace();
      path_ = scratch_->path();
    }
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::optional<TempDir> scratch_;
  std::filesystem::path path_;
};

// The window as the guide shows it: its client area under a plain title bar with its caption
// (the offscreen platform draws no window frames), framed by a one-pixel border.
QImage Framed(QWidget* window) {
  const QImage client = window->grab().toImage();
  const QFontMetrics metrics(window->font());
  const int titleHeight = metrics.height() + 8;
  QImage framed(client.width() + 2, client.height() + titleHeight + 2, QImage::Format_RGB32);
  QPainter painter(&framed);
  painter.fillRect(framed.rect(), QColor(0x40, 0x40, 0x40));
  painter.fillRect(1, 1, client.width(), titleHeight, QColor(0x1c, 0x3f, 0x78));
  painter.setPen(Qt::white);
  painter.setFont(window->font());
  painter.drawText(QRect(9, 1, client.width() - 16, titleHeight), Qt::AlignVCenter,
                   window->windowTitle());
  painter.drawImage(1, titleHeight + 1, client);
  return framed;
}

// Saves the framed picture of `window` and checks that it was written and reads back whole.
void SavePicture(QWidget* window, const PictureFolder& folder, const std::string& name) {
  const QImage picture = Framed(window);
  const std::string path = folder.File(name);
  ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG")) << path;
  const QImage back(QString::fromStdString(path));
  EXPECT_EQ(back.size(), picture.size()) << path;
}

QString Text(QWidget* window, int id) {
  if (auto* label = FindControl<QLabel>(window, id)) return label->text();
  if (auto* field = FindControl<QLineEdit>(window, id)) return field->text();
  ADD_FAILURE() << "control " << id << " shows no text";
  return {};
}

void Click(QWidget* window, int id) {
  auto* button = FindControl<QPushButton>(window, id);
  ASSERT_NE(button, nullptr) << "no button " << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

// Chooses the entry `text` of a drop-down list as the user does: opens the list, scrolls to
// the entry (the example's lists are long) and clicks it.
void Choose(QWidget* window, int id, const QString& text) {
  auto* combo = FindControl<QComboBox>(window, id);
  ASSERT_NE(combo, nullptr) << "no drop-down list " << id;
  const int index = combo->findText(text);
  ASSERT_GE(index, 0) << text.toStdString() << " is not in list " << id;
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  const QModelIndex entry = view->model()->index(index, 0);
  view->scrollTo(entry, QAbstractItemView::PositionAtCenter);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
  EXPECT_EQ(combo->currentText(), text);
}

// Clicks the entry `text` of a list box, scrolled into view first.
void ClickListEntryNamed(QWidget* window, int id, const QString& text) {
  auto* list = FindControl<QListWidget>(window, id);
  ASSERT_NE(list, nullptr) << "no list " << id;
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty()) << text.toStdString() << " is not in list " << id;
  list->scrollToItem(found.first());
  ClickListEntry(list, list->row(found.first()));
  EXPECT_EQ(list->currentRow(), list->row(found.first()));
}

using ScreenshotsTest = QtBackendTest;

// [SECTION] The dialogs of the session, innermost first.

void PictureNewNodeDialog(QDialog* window, const PictureFolder& folder) {
  ClosesOnExit closes(window);
  auto* field = FindControl<QLineEdit>(window, kNodeNameField);
  ASSERT_NE(field, nullptr);
  TypeText(field, QStringLiteral("Harbour (Red)"));
  SavePicture(window, folder, "new-node.png");
  Click(window, kAddNodeCancel);  // the example network stays as it is
}

void PictureTypeEditor(QDialog* window, const PictureFolder& folder) {
  ClosesOnExit closes(window);
  // The first opening selects type 0 and shows it in the fields.
  EXPECT_EQ(Text(window, kTypeNameField), QStringLiteral("Red"));
  EXPECT_EQ(Text(window, kTypeSpeedField), QStringLiteral("100"));
  auto* types = FindControl<QListWidget>(window, kTypeList);
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->count(), program.currentNetwork->typeCount);
  SavePicture(window, folder, "type-editor.png");
  Click(window, kEditTypeOk);
}

void LoadExampleInFileDialog(QDialog* window) {
  ClosesOnExit closes(window);
  TypeFileName(window, QString::fromStdString(SourcePath("examples/metro.scr")));
}

void PictureNetworkEditor(QDialog* window, const PictureFolder& folder) {
  ClosesOnExit closes(window);
  WhenDialogOpens(LoadExampleInFileDialog);
  Click(window, kLoadNetworkButton);
  ASSERT_GT(program.currentNetwork->nodeCount, 300) << "the example network was not loaded";
  auto* nodes = FindControl<QComboBox>(window, kNodeCombo);
  ASSERT_NE(nodes, nullptr);
  ASSERT_EQ(nodes->count(), program.currentNetwork->nodeCount)
      << "the editor does not list the loaded nodes";

  // The link from Central on the Red line to its neighbour Brammere.
  Choose(window, kNodeCombo, QStringLiteral("Central (Red)"));
  ClickListEntryNamed(window, kPartnerList, QStringLiteral("Brammere (Red)"));
  const int from = nodes->currentIndex();
  const int to = FindControl<QListWidget>(window, kPartnerList)->currentRow();
  ASSERT_GE(from, 0);
  ASSERT_GE(to, 0);
  const int16_t time = program.currentNetwork->linkTime[from][to];
  ASSERT_GT(time, 0) << "Central and Brammere are neighbours on the Red line";
  EXPECT_TRUE(FindControl<QCheckBox>(window, kLinkBox)->isChecked());
  EXPECT_EQ(Text(window, kTimeField), QString::number(time));
  EXPECT_EQ(FindControl<QComboBox>(window, kTypeCombo)->currentText(), QStringLiteral("Red"));
  SavePicture(window, folder, "network-editor.png");

  WhenDialogOpens([&folder](QDialog* types) { PictureTypeEditor(types, folder); });
  Click(window, kEditTypesButton);
  WhenDialogOpens([&folder](QDialog* add) { PictureNewNodeDialog(add, folder); });
  Click(window, kCreateNodeButton);
  Click(window, kNetworkEditOk);
}

void PictureRoutePlanner(QDialog* window, const PictureFolder& folder) {
  ClosesOnExit closes(window);
  WhenDialogOpens([&folder](QDialog* editor) { PictureNetworkEditor(editor, folder); });
  Click(window, kEditNetworkButton);

  // A route with two changes of line, through a station whose name is not plain ASCII.
  Choose(window, kStartStationList, QStringLiteral("University"));
  Choose(window, kDestinationStationList, QStringLiteral("Westdale"));
  Click(window, kGoButton);
  auto* route = FindControl<QListWidget>(window, kRouteList);
  ASSERT_NE(route, nullptr);
  QStringList shown;
  for (int row = 0; row < route->count(); ++row) shown.append(route->item(row)->text());
  ASSERT_GT(shown.size(), 2);
  EXPECT_TRUE(shown.first().startsWith(QStringLiteral("University (")));
  EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Westdale (")));
  EXPECT_TRUE(shown.contains(QStringLiteral("Ch\u00e2teau Gardens (Blue)")))
      << shown.join(", ").toStdString();
  bool isNumber = false;
  EXPECT_GT(Text(window, kTimeDisplay).toInt(&isNumber), 0);
  EXPECT_TRUE(isNumber) << "the time display shows no time";
  SavePicture(window, folder, "route-planner.png");
  window->close();
}

void PictureStartupNotice(QDialog* window, const PictureFolder& folder) {
  ClosesOnExit closes(window);
  auto* notice = qobject_cast<QMessageBox*>(window);
  ASSERT_NE(notice, nullptr) << "the first window is not the start-up notice";
  EXPECT_TRUE(notice->text().contains(QStringLiteral("user-guide.md")));
  SavePicture(window, folder, "startup-notice.png");
  WhenDialogOpens([&folder](QDialog* planner) { PictureRoutePlanner(planner, folder); });
  QTest::mouseClick(notice->button(QMessageBox::Ok), Qt::LeftButton);
}

TEST_F(ScreenshotsTest, NewcomerSessionFromStartToRoute) {
  const PictureFolder folder;
  WhenDialogOpens([&folder](QDialog* notice) { PictureStartupNotice(notice, folder); });
  EXPECT_EQ(LinwerkMain(), 0);
}

// [SECTION] The icons that the desktop shows for the installed program.

std::string DesktopIconPath(int size) {
  const std::string side = std::to_string(size);
  return SourcePath("data/icons/hicolor/" + side + "x" + side + "/apps/linwerk.png");
}

// Asked for pictures, the tests make the icon files instead of checking them.
bool MakingIcons() {
  const char* dir = std::getenv("LINWERK_PICTURE_DIR");
  return dir != nullptr && *dir != '\0';
}

TEST(InstalledIconTest, DesktopIconsAreTheProgramIconAtEverySize) {
  const PictureFolder folder;
  for (const int size : kDesktopIconSizes) {
    SCOPED_TRACE(size);
    const QImage icon = IconPicture(ApplicationIconImage(), size);
    ASSERT_EQ(icon.size(), QSize(size, size));
    if (MakingIcons()) {
      const std::string name = "linwerk-" + std::to_string(size) + ".png";
      ASSERT_TRUE(icon.save(QString::fromStdString(folder.File(name)), "PNG"));
      continue;
    }
    const std::string installed = DesktopIconPath(size);
    const QImage desktop =
        QImage(QString::fromStdString(installed)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(desktop.isNull()) << installed << " cannot be read";
    EXPECT_TRUE(desktop == icon) << installed
                                 << " is not the program's icon; scripts/screenshots.sh makes it";
  }
}

TEST(InstalledIconTest, LargerSizesKeepEveryPixelSharp) {
  const QImage small = IconPicture(ApplicationIconImage(), kIconSize);
  for (const int size : {64, 128, 256}) {
    const QImage large = IconPicture(ApplicationIconImage(), size);
    const int scale = size / kIconSize;
    for (int y = 0; y < size; y += 7) {
      for (int x = 0; x < size; x += 5) {
        ASSERT_EQ(large.pixel(x, y), small.pixel(x / scale, y / scale))
            << size << ": " << x << "," << y;
      }
    }
  }
}

TEST(InstalledIconTest, ScalableIconIsTheProgramIcon) {
  if (MakingIcons()) {
    const PictureFolder folder;
    std::ofstream(folder.File("linwerk.svg"), std::ios::binary) << IconToSvg();
    return;
  }
  EXPECT_EQ(ReadWholeFile(SourcePath("data/icons/hicolor/scalable/apps/linwerk.svg")), IconToSvg())
      << "scripts/screenshots.sh makes it";
}

}  // namespace
