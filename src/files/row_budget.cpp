// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/row_budget.h"

#include <limits>

#include "files/csv_reader.h"
#include "network/input_error.h"

// Divides the available memory by a row's final cost once, so keeping a row needs only a
// comparison; with no figure given, the limit is the largest int64_t.
RowBudget::RowBudget(int64_t heldPerRow, int64_t neededPerRow, std::optional<int64_t> available)
    : heldPerRow_(heldPerRow),
      limit_(available ? *available / neededPerRow : std::numeric_limits<int64_t>::max()) {}

void RowBudget::Refuse(const CsvReader& reader) const {
  // Keep has already counted the refused row, hence the minus one: refused at row 1001 with 200
  // bytes held per row, AboutBytes gets 200000.
  throw InputError("not enough memory for more rows (about " +
                       AboutBytes((rows_ - 1) * heldPerRow_) + " so far)",
                   reader.Where());
}
