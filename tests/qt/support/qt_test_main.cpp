// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QApplication>

// Fontconfig keeps caches for the life of the process, which the leak checker would report as
// leaks; the hook is read by LeakSanitizer where it is linked in and ignored elsewhere.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n";
}

// The Qt tests' main: one QApplication for the whole program, offscreen unless the caller
// chose a platform (QT_QPA_PLATFORM=xcb shows the windows on a display).
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
