#pragma once

#include <QIcon>

// The program's 32 x 32, 16-colour icon.
QIcon ApplicationIcon();
