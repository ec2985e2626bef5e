// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_text.h"

#include <QByteArray>

#include "text/cp1252.h"

// Converts text both ways through UTF-8. The byte count is passed along each time, so neither
// direction relies on a terminating zero.
QString ToQString(std::string_view cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}
