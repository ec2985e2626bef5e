// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/icon.h"

#include <cstdio>
#include <string_view>

namespace {

// One hex digit per pixel, each a palette index: 0 black, 2 dark green, 8 grey (the frame),
// 9 red, c blue, f white. The red line bends down through the upper interchange; the blue
// line runs top to bottom; the green line crosses it at the lower interchange.
constexpr std::string_view kArt[kIconSize] = {
    "88888888888888888888888888888888",  //
    "8fffffffffffffcccffffffffffffff8",  //
    "8fffffffffffff000ffffffffffffff8",  //
    "8ffffffffffff0fff0fffffffffffff8",  //
    "8ffffffffffff0fff0fffffffffffff8",  //
    "8ffffffffffff0fff0fffffffffffff8",  //
    "8fff0000ffffff000ffffffffffffff8",  //
    "89900ff0099fffcccffffffffffffff8",  //
    "8990ffff0999ffcccffffffffffffff8",  //
    "89900ff009999fcccffffffffffffff8",  //
    "8fff0000ff9999cccffffffffffffff8",  //
    "8ffffffffff999000ffffffffffffff8",  //
    "8fffffffffff90fff0fffffffffffff8",  //
    "8fffffffffff0fffff0ffffffffffff8",  //
    "8fffffffffff0fffff0ffffffffffff8",  //
    "8fffffffffff0fffff0ffffffffffff8",  //
    "8ffffffffffff0fff099fffffffffff8",  //
    "8fffffffffffff0009999ffff000fff8",  //
    "8fffffffffffffcccf9999990fff0998",  //
    "8fffffffffffffcccff999990fff0998",  //
    "8fffffffffffffcccfff99990fff0998",  //
    "8fffffffffffffcccffffffff000fff8",  //
    "8fffffffffffffcccffffffffffffff8",  //
    "8fffffffffffff000ffffffffffffff8",  //
    "8fff0000fffff0fff0fffffff000fff8",  //
    "82200ff002220fffff0222220fff0228",  //
    "8220ffff02220fffff0222220fff0228",  //
    "82200ff002220fffff0222220fff0228",  //
    "8fff0000fffff0fff0fffffff000fff8",  //
    "8fffffffffffff000ffffffffffffff8",  //
    "8fffffffffffffcccffffffffffffff8",  //
    "88888888888888888888888888888888",  //
};

// Maps one art character to its palette index: 'c' gives 2 + 10 = 12, which is blue. Capital
// letters are rejected too. During constant evaluation, reaching the throw is a compile error, not
// an exception.
constexpr uint8_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  throw "the icon art holds a character that is no palette index";
}

// Flattens the art row by row: the pixel at x, y lands at y * 32 + x, so the second row starts at
// 32 and the last pixel is 1023.
constexpr std::array<uint8_t, kIconSize * kIconSize> PixelsFromArt() {
  std::array<uint8_t, kIconSize * kIconSize> pixels{};
  for (int y = 0; y < kIconSize; ++y) {
    // Without this check a longer row would be cut off silently, as the loop below reads only the
    // first 32 characters.
    if (kArt[y].size() != kIconSize) throw "an icon row is not 32 pixels wide";
    for (int x = 0; x < kIconSize; ++x) pixels[y * kIconSize + x] = HexDigit(kArt[y][x]);
  }
  return pixels;
}

// The reverse of HexDigit: a palette index picks the character that stands for it in the XPM text.
constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

// The order is fixed by the digits in kArt: entry 9 must stay red and entry 12 blue, or the
// picture changes its colours.
extern const std::array<PaletteColor, 16> kIconPalette = {{
    {0x00, 0x00, 0x00},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x00},
    {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x80},
    {0x00, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// Built while compiling, so a malformed row stops the build.
constexpr std::array<uint8_t, kIconSize* kIconSize> kCheckedPixels = PixelsFromArt();
// A const at namespace scope is private to its source file by default; extern makes this one
// visible to others.
extern const std::array<uint8_t, kIconSize* kIconSize> kIconPixels = kCheckedPixels;

IndexedImage ApplicationIconImage() {
  return {kIconSize, kIconSize, kIconPalette, kIconPixels};
}

std::string IconToXpm() {
  // The header gives width, height, number of colours and characters per pixel. These are literal
  // text, so they must be changed by hand along with kIconSize or the palette.
  std::string xpm = "/* XPM */\nstatic const char* linwerk[] = {\n\"32 32 16 1\",\n";
  for (size_t i = 0; i < kIconPalette.size(); ++i) {
    char line[32];
    // Entry 9 becomes "9 c #FF0000" in quotes, with a comma and a newline: 15 characters, well
    // within the buffer.
    std::snprintf(line, sizeof line, "\"%c c #%02X%02X%02X\",\n", kHexDigits[i],
                  kIconPalette[i].red, kIconPalette[i].green, kIconPalette[i].blue);
    xpm += line;
  }
  for (int y = 0; y < kIconSize; ++y) {
    xpm += '"';
    for (int x = 0; x < kIconSize; ++x) xpm += kHexDigits[kIconPixels[y * kIconSize + x]];
    // A comma separates the rows; the last one, y = 31, goes without.
    xpm += y + 1 < kIconSize ? "\",\n" : "\"\n";
  }
  xpm += "};\n";
  return xpm;
}

std::string IconToSvg() {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
      "viewBox=\"0 0 32 32\" shape-rendering=\"crispEdges\">\n";
  // One rectangle for each run of pixels of one colour in a row.
  for (int y = 0; y < kIconSize; ++y) {
    // The loop header has no step, because x jumps to the end of each run at the bottom of the
    // body.
    for (int x = 0; x < kIconSize;) {
      const uint8_t index = kIconPixels[y * kIconSize + x];
      // The end is exclusive, so end - x is the run's width. The top row is all grey: end reaches
      // 32 and one rectangle of width 32 covers it.
      int end = x + 1;
      while (end < kIconSize && kIconPixels[y * kIconSize + end] == index) ++end;
      const PaletteColor& colour = kIconPalette[index];
      char rect[96];
      // With two-digit numbers throughout, the text has 59 characters, so 96 bytes leave room for
      // the terminating zero.
      std::snprintf(rect, sizeof rect,
                    "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%02X%02X%02X\"/>\n",
                    x, y, end - x, colour.red, colour.green, colour.blue);
      svg += rect;
      x = end;
    }
  }
  svg += "</svg>\n";
  return svg;
}
