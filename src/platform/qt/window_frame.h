// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>

// What a dialog's frame offers, from its template's frame styles: a title bar with the caption,
// the close button and window menu with a system menu, the minimize button with a minimize box;
// never a maximize button or resizing, as every template has a fixed size.

// Qt's window flags for a frame.
Qt::WindowFlags WindowFlagsFor(uint32_t frame);

// The Motif window manager hints (_MOTIF_WM_HINTS) for a frame: the functions the window
// manager may offer and the decorations it draws. Qt writes them from the window flags, but
// leaves the decorations to the window manager's defaults for a title bar without buttons and
// always allows resizing, so window managers drew buttons that did nothing.
struct MotifHints {
  uint32_t flags;
  uint32_t functions;
  uint32_t decorations;
};
MotifHints MotifHintsFor(uint32_t frame);

// Gives the window manager the hints of `frame` for `window`, whose native window exists and is
// not yet mapped. Does nothing outside X11.
void OfferOnlyFrameButtons(QWidget& window, uint32_t frame);
