// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Why an import refuses a feed as a whole. Each states the fact; what helps (taking a part of
// the feed) is for the program that called the import to say.

#include <functional>
#include <string>
#include <vector>

#include "network/input_error.h"

// A feed that gives more nodes than a network holds; an import of fewer routes or trips may
// take a part of it.
class GtfsTooManyNodes : public InputError {
 public:
  using InputError::InputError;
};

// A feed that gives more routes to take than a network holds types for; an import of fewer
// routes may take a part of it.
class GtfsTooManyTypes : public InputError {
 public:
  using InputError::InputError;
};

// A feed of which nothing is left to make a node of: "the feed gives no nodes: " and the
// reason, clause by clause ("its 255 routes are of route_type 3"). Each clause says what it is
// about, so that a caller can add to it what helps there.
class GtfsNoNodes : public InputError {
 public:
  enum class About {
    Other,
    RouteTypes,  // routes left out by their route_type
    Narrowed,    // routes of a type taken, left out by the route_ids or agency_ids chosen
    Date,        // trips taken, none of which runs on the date chosen
  };
  struct Clause {
    About about = About::Other;
    std::string fact;
    int routes = 0;     // RouteTypes: how many routes those types hold
    std::string types;  // RouteTypes: the types, "3,700"
  };
  using Hint = std::function<std::string(const Clause&)>;

  explicit GtfsNoNodes(std::vector<Clause> clauses);

  // Whether a clause is about `about`.
  bool Mentions(About about) const;
  // The reason with hint(clause) after each clause's fact; the clauses joined by "; ".
  std::string Reason(const Hint& hint) const;

 private:
  std::vector<Clause> clauses_;
};
