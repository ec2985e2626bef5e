// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>

// The program's texts are Windows-1252 bytes; widgets show Unicode. Characters typed that the
// code page cannot hold come back as "?".
QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);
