// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/route_option_args.h"

#include <CLI/CLI.hpp>

#include "cli/cli_failure.h"
#include "network/input_error.h"
#include "text/cp1252.h"

namespace {

// Keeps order and duplicates. The order matters for `via`, whose stations are passed in the
// sequence given.
std::vector<std::string> ToCodePage(const std::vector<std::string>& names) {
  std::vector<std::string> converted;
  converted.reserve(names.size());
  for (const std::string& name : names) converted.push_back(Utf8ToCp1252(name));
  return converted;
}

// Expects names already in the code page, as ToOptions leaves them, since NameJson does the
// conversion. Names as typed, in UTF-8, must not be passed here.
Json NamesJson(const std::vector<std::string>& names) {
  Json list = Json::array();
  for (const std::string& name : names) list.push_back(NameJson(name));
  return list;
}

}  // namespace

// The names are converted because they are compared with names stored in the network, which are in
// the code page. The two numbers are copied unchanged.
RouteOptions RouteOptionArgs::ToOptions() const {
  RouteOptions options;
  options.changePenalty = changePenalty;
  options.maxChanges = maxChanges;
  options.avoidStations = ToCodePage(avoidStations);
  options.avoidLines = ToCodePage(avoidLines);
  options.via = ToCodePage(via);
  return options;
}

void AddRouteOptions(CLI::App& command, RouteOptionArgs& args) {
  // The range is checked during parsing, so a bad value is refused before a network is loaded. A
  // penalty of 0 is the same as none given.
  command
      .add_option("--change-penalty", args.changePenalty,
                  "Seconds added to every change (a link between two nodes of one station)")
      ->check(CLI::Range(0, SearchRules::kMaxPenalty));
  // 0 is a real limit here, a route without changes, and differs from leaving the option out. That
  // is why the field is an optional and not a plain int.
  command.add_option("--max-changes", args.maxChanges, "The quickest route with at most K changes")
      ->check(CLI::Range(0, SearchRules::kMaxChanges));
  // Without allow_extra_args(false) a list option would go on taking the words after it. In
  // "--avoid-station A B C" only A belongs to the option, and B and C stay free for the positional
  // arguments.
  command
      .add_option("--avoid-station", args.avoidStations,
                  "Enter no node of this station (repeat for more)")
      ->allow_extra_args(false);
  command
      .add_option("--avoid-line", args.avoidLines,
                  "Enter no node of this line, the text in the node name's brackets (repeat)")
      ->allow_extra_args(false);
  command.add_option("--via", args.via, "Pass this station (repeat: in this order)")
      ->allow_extra_args(false);
}

// A key is present only for an option that was given, so max_changes can appear as 0 while a
// penalty of 0 is left out.
Json OptionsJson(const RouteOptions& options) {
  Json object = Json::object();
  if (options.changePenalty != 0) object["change_penalty"] = options.changePenalty;
  if (options.maxChanges) object["max_changes"] = *options.maxChanges;
  if (!options.avoidStations.empty()) object["avoid_stations"] = NamesJson(options.avoidStations);
  if (!options.avoidLines.empty()) object["avoid_lines"] = NamesJson(options.avoidLines);
  if (!options.via.empty()) object["via"] = NamesJson(options.via);
  return object;
}

std::string OptionsLine(const RouteOptions& options) {
  if (options.empty()) return {};
  return "options: " + Cp1252ToUtf8(DescribeOptions(options)) + "\n";
}

SearchRules RulesOrFail(const Network& network, const RouteOptions& options,
                        const std::string& what) {
  try {
    return ResolveRules(network, options);
  } catch (const InputError& error) {
    // With a `what` the message reads "WHAT: reason", and without one just the reason.
    const std::string where = what.empty() ? "" : what + ": ";
    throw CliFailure(ExitStatus::BadArguments, where + Cp1252ToUtf8(error.message()));
  }
}
