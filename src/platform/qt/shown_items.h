// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <string>
#include <vector>

// The entries a list widget shows, kept to bring it up to date cheaply: the program changes a
// list one insertion at a time (or empties it), so the usual update is a single insertion and
// filling a list of n entries costs n insertions, not n refills.
class ShownItems {
 public:
  template <class Insert, class Refill>
  void Update(const std::vector<std::string>& wanted, Insert insert, Refill refill) {
    if (wanted == shown_) return;
    const auto firstDifference =
        std::mismatch(shown_.begin(), shown_.end(), wanted.begin(), wanted.end()).first;
    const auto position = firstDifference - shown_.begin();
    if (wanted.size() == shown_.size() + 1 &&
        std::equal(firstDifference, shown_.end(), wanted.begin() + position + 1)) {
      insert(static_cast<int>(position), wanted[static_cast<size_t>(position)]);
      shown_.insert(firstDifference, wanted[static_cast<size_t>(position)]);
      return;
    }
    refill(wanted);
    shown_ = wanted;
  }

 private:
  std::vector<std::string> shown_;
};
