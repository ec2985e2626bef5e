// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "files/memory_allowance.h"

class CsvReader;

// Keeps the rows that a table reader holds within the memory the process may take, so that a
// table of endless rows (a small zip that inflates to gigabytes) is refused early, at its line,
// instead of growing until the system refuses or ends the process. Made as the reader starts,
// with what a kept row takes as read (`heldPerRow`, for the message) and what it costs at most
// in the end (`neededPerRow`: the room its arrays keep for growth, the copies later steps make).
class RowBudget {
 public:
  RowBudget(int64_t heldPerRow, int64_t neededPerRow,
            std::optional<int64_t> available = AvailableMemory());

  // Counts one more row kept; throws InputError "not enough memory for more rows (about X so
  // far)" at the reader's line when there is no room for it.
  void Keep(const CsvReader& reader) {
    if (++rows_ > limit_) Refuse(reader);
  }

 private:
  [[noreturn]] void Refuse(const CsvReader& reader) const;

  int64_t heldPerRow_;
  int64_t limit_;
  int64_t rows_ = 0;
};
