// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/indexed_image.h"

// The application icon: 32 x 32 pixels in 16 colours, a stylised map of three rail lines
// meeting at two interchange stations.

inline constexpr int kIconSize = 32;

// The 16 colours of the standard VGA palette.
extern const std::array<PaletteColor, 16> kIconPalette;

// Palette indexes, row after row from the top, left to right.
extern const std::array<uint8_t, kIconSize * kIconSize> kIconPixels;

// The icon as the dialog layer takes it.
IndexedImage ApplicationIconImage();

// The icon as an XPM image (the C-source text form), which image libraries read directly.
std::string IconToXpm();

// The icon as scalable SVG: the same pixels as squares of one unit, a row's run of one colour
// drawn as one rectangle, for the desktop's scalable icon.
std::string IconToSvg();
