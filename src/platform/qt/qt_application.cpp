// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_application.h"

#include <QApplication>

#include "platform/backend.h"
#include "platform/qt/display_check.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_icon.h"

struct QtApplication::Parts {
  Parts(int& argc, char** argv) : application(argc, argv), installed(backend) { check.Release(); }

  DisplayCheck check;  // made before the application object, which may find no display
  QApplication application;
  QtBackend backend;
  ScopedBackend installed;
};

QtApplication::QtApplication(int& argc, char** argv, const IndexedImage& icon)
    : parts_(std::make_unique<Parts>(argc, argv)) {
  // Closing the start-up notice, the program's first window, must not end the application.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(IconFromImage(icon));
}

QtApplication::~QtApplication() = default;
