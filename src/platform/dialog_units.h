// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/device_context.h"

// Dialog units become pixels from the dialog font: a horizontal unit is a quarter of the
// average character width, a vertical unit an eighth of the character height. Each value is
// scaled and rounded to the nearest pixel, halves away from zero, as the platform's MulDiv does.

int MulDiv(int number, int numerator, int denominator);
int DialogUnitsToPixelsX(int units, int averageCharWidth);
int DialogUnitsToPixelsY(int units, int charHeight);

// Converts each edge of a rectangle given in dialog units.
Rect DialogUnitsToPixels(const Rect& units, int averageCharWidth, int charHeight);

// The pixel rectangle of a window laid out at (x, y) with size cx x cy in dialog units:
// position and size are converted separately, as a dialog's controls are created.
Rect DialogLayoutToPixels(int x, int y, int cx, int cy, int averageCharWidth, int charHeight);
