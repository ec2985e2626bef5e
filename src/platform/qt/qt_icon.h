// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <array>

#include "platform/indexed_image.h"

// The sizes in pixels at which the desktop is given the icon as a picture.
inline constexpr std::array<int, 7> kDesktopIconSizes = {16, 24, 32, 48, 64, 128, 256};

// A palette picture (the program's 32 x 32, 16-colour icon) at `size` pixels square: scaled by
// whole multiples without smoothing, so its pixels stay sharp, and smoothly otherwise.
QImage IconPicture(const IndexedImage& image, int size);

// The picture as a Qt icon, with a picture at every desktop size.
QIcon IconFromImage(const IndexedImage& image);
