// SPDX-License-Identifier: GPL-3.0-or-later
// linwerk FILE on the real windows, offscreen: the file named on the command line is loaded
// after the start-up notice, and the route planner can route on it at once; a file that cannot
// be read is reported in a message box before the window opens on an empty network.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>

#include "resources/main_window_template.h"
#include "support/paths.h"
#include "support/session_support.h"
#include "ui/app.h"

namespace {

class OpenFromOutsideTest : public ProgramSessionTest {
 protected:
  // Starts the program on `file`: confirms the notice, then runs `afterNotice` on each message
  // box that comes before the planner, then `inPlanner` in the planner, which it closes.
  void Start(const std::string& file, std::function<void(QMessageBox*)> afterNotice,
             std::function<void(QDialog*)> inPlanner) {
    WhenDialogOpens([=, this](QDialog* notice) {
      ClosesOnExit guard(notice);
      auto* box = qobject_cast<QMessageBox*>(notice);
      ASSERT_NE(box, nullptr) << "the program did not start with its notice";
      EXPECT_EQ(box->windowTitle(), "Quorvane");
      noticeShown = true;
      if (afterNotice) {
        WhenDialogOpens([=](QDialog* next) {
          ClosesOnExit nextGuard(next);
          auto* message = qobject_cast<QMessageBox*>(next);
          ASSERT_NE(message, nullptr) << "the planner opened where a message was due";
          WhenDialogOpens([=](QDialog* planner) {
            ClosesOnExit plannerGuard(planner);
            inPlanner(planner);
          });
          afterNotice(message);
          QTest::mouseClick(message->button(QMessageBox::Ok), Qt::LeftButton);
        });
      } else {
        WhenDialogOpens([=](QDialog* planner) {
          ClosesOnExit plannerGuard(planner);
          inPlanner(planner);
        });
      }
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(LinwerkMain(file), 0);
    EXPECT_TRUE(noticeShown);
  }
};

TEST_F(OpenFromOutsideTest, NetworkFileIsReadyToRouteOn) {
  bool routed = false;
  Start(SourcePath("examples/metro.ntw"), nullptr, [&](QDialog* planner) {
    auto* from = FindControl<QComboBox>(planner, kStartStationList);
    auto* to = FindControl<QComboBox>(planner, kDestinationStationList);
    ASSERT_TRUE(from && to);
    EXPECT_TRUE(Entries(from).contains("University")) << Entries(from).join(", ").toStdString();
    EXPECT_EQ(Entries(to), Entries(from));
    ChooseEntry(from, "University");
    ChooseEntry(to, "Westdale");
    ClickControl(planner, kGoButton);
    const QStringList route = Entries(FindControl<QListWidget>(planner, kRouteList));
    ASSERT_FALSE(route.isEmpty());
    EXPECT_TRUE(route.first().startsWith("University (")) << route.first().toStdString();
    EXPECT_TRUE(route.last().startsWith("Westdale (")) << route.last().toStdString();
    bool isNumber = false;
    EXPECT_GT(FindControl<QLabel>(planner, kTimeDisplay)->text().toInt(&isNumber), 0);
    EXPECT_TRUE(isNumber);
    routed = true;
    planner->close();
  });
  EXPECT_TRUE(routed);
}

TEST_F(OpenFromOutsideTest, MissingFileIsReportedAndTheNetworkIsEmpty) {
  const std::string missing = folder.File("missing.SCR");
  bool reported = false;
  Start(
      missing,
      [&](QMessageBox* message) {
        EXPECT_EQ(message->windowTitle(), "Open Network");
        EXPECT_EQ(message->text().toStdString(),
                  "Cannot open " + missing + ": No such file or directory");
        reported = true;
      },
      [&](QDialog* planner) {
        EXPECT_EQ(FindControl<QComboBox>(planner, kStartStationList)->count(), 0);
        planner->close();
      });
  EXPECT_TRUE(reported);
}

}  // namespace
