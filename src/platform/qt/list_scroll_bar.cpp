// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/list_scroll_bar.h"

// Swallows a step change while the range is empty; QScrollBar handles the rest.
void ListScrollBar::sliderChange(SliderChange change) {
  if (change == SliderStepsChange && minimum() == maximum()) return;
  QScrollBar::sliderChange(change);
}
