// SPDX-License-Identifier: GPL-3.0-or-later
// compare OLD NEW [--csv|--json] [--threads N]: what a change to a network does to every journey.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/network_comparison.h"
#include "cli/cli_failure.h"
#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/network_input.h"
#include "cli/route_option_args.h"
#include "cli/shown_text.h"
#include "cli/table_text.h"
#include "cli/terminal_progress.h"
#include "cli/text_output.h"
#include "network/network.h"
#include "text/cp1252.h"

namespace {

// Loads two networks, compares the quickest times between their stations and prints the
// differences as a table, CSV or JSON. AddCompareCommand binds the command line to a shared
// CompareOptions, and its callback hands that to RunCompare, which loads both networks before the
// comparison starts. The finished Comparison then goes to one of the three writers, which read it
// without changing it. They share the rule that a negative time means no route. The table and CSV
// forms also share SummaryText, which CSV sends to stderr so that stdout holds only rows.
struct CompareOptions {
  std::string before;
  std::string after;
  OutputFormat format = OutputFormat::Text;
  int threads = 1;
  RouteOptionArgs routeOptions;
};

// `station` must be a valid index into comparison.stations.names. The names are held as
// Windows-1252, and all three writers fetch them through here, so each of them works with UTF-8.
std::string StationName(const Comparison& comparison, int station) {
  return Cp1252ToUtf8(comparison.stations.names[static_cast<size_t>(station)]);
}

// Only the plus has to be added, since a negative number brings its own sign: 90 gives "+90", -30
// gives "-30" and 0 stays "0".
std::string SignedNumber(long long number) {
  std::string text = number > 0 ? "+" : "";
  AppendNumber(text, number);
  return text;
}

std::string MeanText(const ComparisonSummary& summary) {
  const std::optional<double> mean = summary.meanChange();
  if (!mean) return "none";
  char text[48];
  std::snprintf(text, sizeof text, "%+.2f s", *mean);
  return text;
}

// The text ends in a newline, so callers write it as it stands. The labels are plain text for
// people; the JSON form builds its own summary keys and has to be extended separately when a count
// is added here.
std::string SummaryText(const ComparisonSummary& summary, const RouteOptions& options) {
  std::string text = OptionsLine(options);
  const struct {
    const char* label;
    int64_t value;
  } counts[] = {{"pairs compared", summary.compared},
                {"slower", summary.slower},
                {"faster", summary.faster},
                {"lost", summary.lost},
                {"gained", summary.gained}};
  for (const auto& count : counts) {
    text += count.label;
    text += ": ";
    AppendNumber(text, count.value);
    text += '\n';
  }
  return text + "mean change: " + MeanText(summary) + "\n";
}

// [SECTION] The three forms

void WriteTable(const Comparison& comparison, const RouteOptions& options, TextOutput& out) {
  // Without changes the table would be a bare header, so a sentence takes its place. The summary
  // still follows and shows how many pairs were compared.
  if (comparison.changes.empty()) {
    out << "No quickest time changed.\n\n" << SummaryText(comparison.summary, options);
    return;
  }
  // Cells first, to size the columns.
  std::vector<std::vector<std::string>> rows = {{"from", "to", "old", "new", "change"}};
  for (const TimeChange& change : comparison.changes) {
    const auto time = [](int32_t t) { return t >= 0 ? std::to_string(t) : std::string("-"); };
    // Lost and gained pairs are picked out first because one of their times is only the no-route
    // marker, and subtracting it would give a meaningless number. For the rest, 300 before and 360
    // after gives "+60", so a plus means slower.
    std::string difference = change.lost()     ? "lost"
                             : change.gained() ? "gained"
                                               : SignedNumber(change.newTime - change.oldTime);
    // Names pass through ShownText before the columns are measured, so the widths fit the text
    // that is printed.
    rows.push_back({ShownText(StationName(comparison, change.from)),
                    ShownText(StationName(comparison, change.to)), time(change.oldTime),
                    time(change.newTime), std::move(difference)});
  }
  // One width per column: the 5 must match the number of cells in the header and in each row
  // pushed above, because the loop below indexes widths by cell.
  std::vector<int> widths(5, 0);
  for (const auto& row : rows) {
    for (size_t k = 0; k < row.size(); ++k) {
      // Measured as shown on screen, not in bytes: in UTF-8 a letter such as "ü" takes two bytes
      // but one column.
      widths[k] = std::max(widths[k], DisplayWidth(row[k]));
    }
  }
  for (const auto& row : rows) {
    std::string line;
    for (size_t k = 0; k < row.size(); ++k) {
      if (k > 0) line += "  ";
      AppendPadded(line, row[k], widths[k], k < 2 ? Align::Left : Align::Right);
    }
    while (line.ends_with(' ')) line.pop_back();
    out << line << "\n";
  }
  out << "\n" << SummaryText(comparison.summary, options);
}

void WriteCsv(const Comparison& comparison, TextOutput& out) {
  std::string text = "from,to,old,new,change\n";
  // The order of comparison.changes is kept as it comes; none of the writers sorts.
  for (const TimeChange& change : comparison.changes) {
    AppendCsvField(text, StationName(comparison, change.from));
    text += ',';
    AppendCsvField(text, StationName(comparison, change.to));
    text += ',';
    AppendCsvTime(text, change.oldTime);
    text += ',';
    AppendCsvTime(text, change.newTime);
    text += ',';
    // The comma before this field is already written, so a row keeps its five fields even when
    // there is no difference to give. A pair that went from 300 to no route ends up as
    // "A,B,300,,".
    if (change.oldTime >= 0 && change.newTime >= 0) {
      AppendNumber(text, change.newTime - change.oldTime);
    }
    text += '\n';
  }
  out << text;
}

void WriteJsonComparison(const Comparison& comparison, const RouteOptions& options,
                         TextOutput& out) {
  // Created as an array at once, so that a comparison without changes still prints [] and not
  // null.
  Json changes = Json::array();
  for (const TimeChange& change : comparison.changes) {
    // With either time missing the change is null. Both branches below are wrapped in Json because
    // the conditional operator needs one common type for a number and a null.
    const bool both = change.oldTime >= 0 && change.newTime >= 0;
    changes.push_back({{"from", StationName(comparison, change.from)},
                       {"to", StationName(comparison, change.to)},
                       {"old", TimeJson(change.oldTime)},
                       {"new", TimeJson(change.newTime)},
                       {"change", both ? Json(change.newTime - change.oldTime) : Json(nullptr)}});
  }
  const ComparisonSummary& summary = comparison.summary;
  const std::optional<double> mean = summary.meanChange();
  Json result = {{"changes", std::move(changes)},
                 {"summary",
                  {{"compared", summary.compared},
                   {"slower", summary.slower},
                   {"faster", summary.faster},
                   {"lost", summary.lost},
                   {"gained", summary.gained},
                   {"mean_change", mean ? Json(*mean) : Json(nullptr)}}}};
  // The key is present only when route options were given, so readers of the JSON must treat it as
  // optional.
  if (!options.empty()) result["summary"]["options"] = OptionsJson(options);
  WriteJson(out, result);
}

void RunCompare(const CompareOptions& options) {
  // Standard input is read once: the second network would be an empty one.
  if (options.before == "-" && options.after == "-") {
    throw UsageError("OLD and NEW cannot both be standard input (-)");
  }
  const Network before = LoadNetworkOrFail(options.before);
  const Network after = LoadNetworkOrFail(options.after);
  const RouteOptions routeOptions = options.routeOptions.ToOptions();
  if (!routeOptions.empty()) {
    // The results are dropped: the calls are made so that options a network cannot take stop the
    // command before the comparison. Both networks are checked, since the same options apply to
    // each.
    RulesOrFail(before, routeOptions, options.before);
    RulesOrFail(after, routeOptions, options.after);
  }
  // Declared outside the block because it must outlive the progress object, which is destroyed at
  // the block's end, before the result is written to stdout.
  Comparison comparison;
  {
    TerminalProgress progress;
    comparison = CompareNetworks(before, after, routeOptions, options.threads, progress,
                                 WarnOfThreadShortage);
  }
  WriteToStdout([&](TextOutput& out) {
    switch (options.format) {
      case OutputFormat::Text:
        WriteTable(comparison, routeOptions, out);
        return;
      case OutputFormat::Csv:
        WriteCsv(comparison, out);
        return;
      case OutputFormat::Json:
        WriteJsonComparison(comparison, routeOptions, out);
        return;
    }
  });
  // Reached only after WriteToStdout has returned, so the summary does not appear when writing the
  // rows throws.
  if (options.format == OutputFormat::Csv) {
    std::fputs(SummaryText(comparison.summary, routeOptions).c_str(), stderr);
  }
}

}  // namespace

void AddCompareCommand(CLI::App& program) {
  // Shared because parsing happens after this function has returned: the options registered below
  // write into these fields, and the callback's copy of the pointer keeps them alive until then.
  auto options = std::make_shared<CompareOptions>();
  CLI::App* command = program.add_subcommand(
      "compare", "Print the pairs of stations whose quickest time differs between two networks");
  command->add_option("OLD", options->before, "The network before the change")->required();
  command->add_option("NEW", options->after, "The network after the change")->required();
  AddFormatOptions(*command, options->format);
  AddThreadsOption(*command, options->threads);
  AddRouteOptions(*command, options->routeOptions);
  command->footer(
      "Compares every ordered pair of two stations present in both networks. Pairs that lost\n"
      "their route come first, then those that gained one, then the others by the size of\n"
      "the change, largest first. Then a summary: pairs compared, slower, faster, lost,\n"
      "gained, and the mean change over the pairs with a route in both networks.\n"
      "Table: old and new \"-\" where there is no route. CSV: \"from,to,old,new,change\" rows,\n"
      "empty where there is no route; the summary goes to stderr. JSON: {\"changes\":\n"
      "[{\"from\", \"to\", \"old\", \"new\", \"change\"}, ...], \"summary\": {\"compared\",\n"
      "\"slower\", \"faster\", \"lost\", \"gained\", \"mean_change\"}}, null where there is none.\n"
      "Route options (see route --help) apply in both networks; the stations to avoid are\n"
      "left out; the summary names the options.");
  command->callback([options] { RunCompare(*options); });
}
