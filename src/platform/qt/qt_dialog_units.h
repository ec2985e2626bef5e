// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>

#include "platform/dialog_template.h"

// The dialog font's base units, from which dialog units become pixels.
struct DialogFontUnits {
  // The rounded average width of the letters A-Z and a-z, or the widest digit when wider.
  int averageCharWidth;
  int charHeight;

  QRect Layout(int x, int y, int cx, int cy) const;
  QRect Layout(const ControlTemplate& control) const {
    return Layout(control.x, control.y, control.cx, control.cy);
  }
};

DialogFontUnits MeasureDialogFont(const QFont& font);
