// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/window_frame.h"

#include <QGuiApplication>

#include "platform/dialog_template.h"

#ifdef LINWERK_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

// From the Motif window manager's hints, which X11 window managers read.
enum : uint32_t { kHintFunctions = 1u << 0, kHintDecorations = 1u << 1 };
enum : uint32_t { kFunctionMove = 1u << 2, kFunctionMinimize = 1u << 3, kFunctionClose = 1u << 5 };
enum : uint32_t {
  kDecorBorder = 1u << 1,
  kDecorTitle = 1u << 3,
  kDecorMenu = 1u << 4,
  kDecorMinimize = 1u << 5,
};

}  // namespace

// CustomizeWindowHint turns off Qt's default title bar hints, so the frame gets only the ones
// added below.
Qt::WindowFlags WindowFlagsFor(uint32_t frame) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if (frame & kCaption) flags |= Qt::WindowTitleHint;
  // Only a window with a system menu can be closed from its frame.
  if (frame & kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (frame & kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

// Starts from a movable, bordered window and adds to it; no resize or maximize bit is ever set.
// Caption, system menu and minimize box together give functions 4 + 32 + 8 = 44 and decorations 2
// + 8 + 16 + 32 = 58.
MotifHints MotifHintsFor(uint32_t frame) {
  MotifHints hints{kHintFunctions | kHintDecorations, kFunctionMove, kDecorBorder};
  if (frame & kCaption) hints.decorations |= kDecorTitle;
  if (frame & kSysMenu) {
    hints.functions |= kFunctionClose;
    hints.decorations |= kDecorMenu;
  }
  if (frame & kMinimizeBox) {
    hints.functions |= kFunctionMinimize;
    hints.decorations |= kDecorMinimize;
  }
  return hints;
}

#ifdef LINWERK_HAVE_XCB

void OfferOnlyFrameButtons(QWidget& window, uint32_t frame) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // The interface is null when Qt runs on another platform plugin, such as Wayland, even in a
  // build with XCB.
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  static constexpr char kName[] = "_MOTIF_WM_HINTS";
  // The 0 has the server create the atom if it does not exist yet. The reply is allocated for the
  // caller, hence the free at the end.
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
  if (atom == nullptr) return;
  const MotifHints hints = MotifHintsFor(frame);
  // flags, functions, decorations, input mode, status
  const uint32_t words[5] = {hints.flags, hints.functions, hints.decorations, 0, 0};
  // The property's type is the same atom as its name, and its value is five 32-bit items. Replace
  // mode discards the hints Qt wrote.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      atom->atom, atom->atom, 32, 5, words);
  // XCB buffers requests, so the change might otherwise reach the server only later.
  xcb_flush(connection);
  std::free(atom);
}

#else

void OfferOnlyFrameButtons(QWidget&, uint32_t) {}

#endif
