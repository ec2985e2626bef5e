// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_refusals.h"

#include <algorithm>

namespace {

// Joins the clauses of a refusal into one sentence, once without hints as the error's own message
// and again in Reason with the caller's. An empty hint is skipped, as calling it would throw.
std::string JoinedReason(const std::vector<GtfsNoNodes::Clause>& clauses,
                         const GtfsNoNodes::Hint& hint) {
  std::string reason = "the feed gives no nodes: ";
  for (size_t c = 0; c < clauses.size(); ++c) {
    if (c > 0) reason += "; ";
    reason += clauses[c].fact;
    if (hint) reason += hint(clauses[c]);
  }
  return reason;
}

}  // namespace

// The base is initialised before clauses_, so the message is built before the clauses are moved
// away.
GtfsNoNodes::GtfsNoNodes(std::vector<Clause> clauses)
    : InputError(JoinedReason(clauses, {})), clauses_(std::move(clauses)) {}

bool GtfsNoNodes::Mentions(About about) const {
  return std::any_of(clauses_.begin(), clauses_.end(),
                     [&](const Clause& clause) { return clause.about == about; });
}

std::string GtfsNoNodes::Reason(const Hint& hint) const {
  return JoinedReason(clauses_, hint);
}
