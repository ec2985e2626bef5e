// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/owner_centred.h"

#include <QScreen>
#include <algorithm>

// Centres the window's whole frame on its anchor, then clamps each axis to the screen's available
// area before moving it.
void CentreOnOwner(QWidget& window) {
  const QWidget* owner =
      window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
  const QScreen* screen = owner != nullptr ? owner->screen() : window.screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QRect anchor = owner != nullptr ? owner->frameGeometry() : available;
  QRect placed(QPoint(0, 0), window.frameGeometry().size());
  placed.moveCenter(anchor.center());
  // Within the screen, the top left corner first: the title bar stays reachable.
  placed.moveLeft(
      std::max(available.left(), std::min(placed.left(), available.right() + 1 - placed.width())));
  // The + 1 is there because bottom() is inclusive: with rows 0 to 999, a height of 300 allows a
  // top of at most 700; a height of 1200 gives -200, which max raises to 0.
  placed.moveTop(
      std::max(available.top(), std::min(placed.top(), available.bottom() + 1 - placed.height())));
  window.move(placed.topLeft());
}
