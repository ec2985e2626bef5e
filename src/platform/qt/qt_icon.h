#pragma once

#include <QIcon>

#include "platform/indexed_image.h"

// A palette picture (the program's 32 x 32, 16-colour icon) as a Qt icon.
QIcon IconFromImage(const IndexedImage& image);
