// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// A modal message box with the buttons and icon of `style` (MB_OK, MB_ICONEXCLAMATION, ...),
// owned by `owner` or by no window. Returns the id of the button pressed (IDOK, ...).
int RunMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style);
