// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>

// The vertical scroll bar of a list. A list that is filled anew sets the bar's page step to
// the number of entries it shows, so while every entry fits the step changes with each filling
// although the bar looks the same: with an empty range the handle fills the groove whatever
// the step. That repaint is left out; every other change repaints as QScrollBar does.
class ListScrollBar final : public QScrollBar {
 public:
  explicit ListScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

 protected:
  void sliderChange(SliderChange change) override;
};
