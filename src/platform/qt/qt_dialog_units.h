#pragma once

#include <QFont>
#include <QRect>

#include "platform/dialog_template.h"

// The dialog font's base units, from which dialog units become pixels.
struct DialogFontUnits {
  int averageCharWidth;  // the rounded average width of the letters A-Z and a-z
  int charHeight;

  QRect Layout(int x, int y, int cx, int cy) const;
  QRect Layout(const ControlTemplate& control) const {
    return Layout(control.x, control.y, control.cx, control.cy);
  }
};

DialogFontUnits MeasureDialogFont(const QFont& font);
