#pragma once

#include <QIcon>
#include <QImage>
#include <array>

// The sizes in pixels at which the desktop is given the icon as a picture.
inline constexpr std::array<int, 7> kDesktopIconSizes = {16, 24, 32, 48, 64, 128, 256};

// The program's 32 x 32, 16-colour icon, with its pictures at every desktop size.
QIcon ApplicationIcon();

// The icon as a `size` x `size` picture: larger sizes repeat each pixel, so that the pixel art
// stays sharp; smaller ones are smoothed down.
QImage ApplicationIconImage(int size);
