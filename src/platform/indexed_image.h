// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

// A picture in palette colours, as the program's icon is kept: row after row from the top,
// left to right, one palette index per pixel.
struct PaletteColor {
  uint8_t red, green, blue;
};

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::span<const PaletteColor> palette;
  std::span<const uint8_t> pixels;  // width * height indexes into the palette
};
