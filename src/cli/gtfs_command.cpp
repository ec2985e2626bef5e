#include "cli/gtfs_command.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "cli/network_output.h"
#include "cli/text_output.h"
#include "files/gtfs_values.h"
#include "network/input_error.h"

namespace {

std::vector<std::string> SplitList(const std::string& text, const std::string& option) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
    if (item.empty()) throw UsageError(option + " takes a list without empty items: " + text);
    items.push_back(std::move(item));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

int16_t Seconds(const std::string& text, const std::string& option) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > 32767) {
    throw UsageError(option + " takes seconds from 0 to 32767, not " + text);
  }
  return static_cast<int16_t>(value);
}

std::vector<std::pair<int32_t, int32_t>> RouteTypes(const std::string& text) {
  if (text == "all") return GtfsOptions::AllRouteTypes();
  std::vector<std::pair<int32_t, int32_t>> ranges;
  for (const std::string& item : SplitList(text, "--route-type")) {
    const auto type = ParseGtfsInteger(item);
    if (!type || item.find(' ') != std::string::npos) {
      throw UsageError("--route-type takes route_type numbers or all, not " + item);
    }
    ranges.emplace_back(*type, *type);
  }
  return ranges;
}

int32_t Date(const std::string& text) {
  const auto date = ParseGtfsDate(text);
  if (!date || text.size() != 8) throw UsageError("--date takes a day as YYYYMMDD, not " + text);
  return *date;
}

void PrintSummary(const GtfsSummary& summary, TextOutput& out) {
  out << "stations: " << summary.stations << "\n";
  out << "nodes: " << summary.nodes << "\n";
  out << "links: " << summary.links << "\n";
  out << "types: " << summary.types << "\n";
  out << "trips used: " << summary.tripsUsed << "\n";
  out << "rows skipped: " << summary.SkippedRows() << "\n";
  for (const auto& [reason, count] : summary.skipped) {
    out << "  " << reason << ": " << count << "\n";
  }
  for (const std::string& example : summary.skippedExamples) out << "  " << example << "\n";
}

}  // namespace

GtfsCommandOptions ParseGtfsArguments(const std::vector<std::string>& args) {
  GtfsCommandOptions options;
  std::vector<std::string> positional;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (!arg.starts_with("--")) {
      positional.push_back(arg);
      continue;
    }
    if (k + 1 == args.size()) throw UsageError(arg + " takes a value");
    const std::string& value = args[++k];
    GtfsOptions& import = options.import;
    if (arg == "--date") {
      import.date = Date(value);
    } else if (arg == "--route-type") {
      import.routeTypes = RouteTypes(value);
    } else if (arg == "--route") {
      import.routeIds = SplitList(value, arg);
    } else if (arg == "--agency") {
      import.agencyIds = SplitList(value, arg);
    } else if (arg == "--change-time") {
      import.changeTime = Seconds(value, arg);
    } else if (arg == "--min-change") {
      import.minChange = Seconds(value, arg);
    } else {
      throw UsageError("unknown option " + arg);
    }
  }
  if (positional.size() != 2) {
    throw UsageError("gtfs takes a feed and an output file, not " +
                     std::to_string(positional.size()) + " arguments");
  }
  options.feed = positional[0];
  options.output = positional[1];
  return options;
}

ExitStatus RunGtfsCommand(const GtfsCommandOptions& options, TextOutput& out) {
  GtfsImport imported;
  try {
    imported = ImportGtfs(options.feed, options.import);
  } catch (const InputError& error) {
    throw CliFailure(ExitStatus::BadFile, options.feed + ": " + error.what());
  } catch (const std::length_error& error) {
    throw CliFailure(ExitStatus::BadFile, options.feed + ": " + error.what());
  }
  SaveNetworkFile(imported.network, options.output);
  PrintSummary(imported.summary, out);
  return ExitStatus::Ok;
}
