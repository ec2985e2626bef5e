// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <string_view>

#include "platform/dialog.h"
#include "platform/qt/qt_dialog_units.h"

// The widget of one control. It shows the control's state as the Dialog keeps it and hands the
// user's actions to the Dialog, whose rules decide what they do; after each action it shows the
// state again, so the widget never keeps a change the rules refused.
class ControlWidget {
 public:
  virtual ~ControlWidget() = default;
  virtual QWidget* widget() = 0;
  // Places the widget in `area`, the control's template rectangle in pixels.
  virtual void Place(const QRect& area) { widget()->setGeometry(area); }
  // Mirrors `control` without reporting anything to the program.
  virtual void Show(const ControlState& control) = 0;
  // Edits: whether `text` (Windows-1252) shows in full without scrolling.
  virtual bool Fits(std::string_view) const { return true; }
};

// Creates the widget of `control` on `parent`, the dialog's window (a UserActionLoop, which
// delivers the widget's user actions), placed from its template in `units` and showing its
// current state. Qt's parent owns the widget; its object name is ControlObjectName(id).
ControlWidget* CreateControlWidget(Dialog& dialog, const ControlState& control,
                                   const DialogFontUnits& units, QWidget* parent);

QString ControlObjectName(int id);  // "control-<id>"
