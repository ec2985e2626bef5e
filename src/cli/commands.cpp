// The subcommands of linwerk-cli: route, dump, import, gtfs, section-time, and --help.

#include "cli/commands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "cli/cli_failure.h"
#include "cli/gtfs_command.h"
#include "cli/json_text.h"
#include "cli/network_input.h"
#include "cli/network_output.h"
#include "cli/text_output.h"
#include "files/script_import.h"
#include "network/network.h"
#include "route/route_search.h"
#include "text/cp1252.h"

const char* const kUsage =
    "usage: linwerk-cli route NETWORK FROM TO [--distances]\n"
    "       linwerk-cli dump NETWORK\n"
    "       linwerk-cli import SCRIPT OUT\n"
    "       linwerk-cli gtfs FEED OUT [--date YYYYMMDD] [--route-type LIST|all]\n"
    "                        [--route ID,...] [--agency ID,...] [--change-time S]\n"
    "                        [--min-change S]\n"
    "       linwerk-cli section-time VALUE...\n"
    "       linwerk-cli --help\n";

const char* const kHelp =
    "linwerk-cli: the command-line companion of the Linwerk route planner, for scripting and\n"
    "checking networks.\n"
    "\n"
    "usage: linwerk-cli route NETWORK FROM TO [--distances]\n"
    "         Finds the quickest route from station FROM to station TO. Prints \"route: N\",\n"
    "         the N node names of the route in travel order, then \"time: T\" (the route's\n"
    "         time in seconds) or \"time: none\" when there is no route. With --distances it\n"
    "         then prints \"distance INDEX SECONDS\" for every node the search reached.\n"
    "       linwerk-cli dump NETWORK\n"
    "         Prints the network as one JSON object of nodes, types and links.\n"
    "       linwerk-cli import SCRIPT OUT\n"
    "         Writes the network that the script SCRIPT gives to the network file OUT.\n"
    "         Nothing is written when the script is refused.\n"
    "       linwerk-cli gtfs FEED OUT [--date YYYYMMDD] [--route-type LIST|all]\n"
    "                        [--route ID,...] [--agency ID,...] [--change-time S]\n"
    "                        [--min-change S]\n"
    "         Writes the network of the GTFS feed FEED (a .zip file or a folder of its\n"
    "         tables) to the network file OUT and prints what it made and what it skipped.\n"
    "         --date: only trips that run that day. --route-type: route_type numbers to\n"
    "         take (default the rail-like ones) or all. --route, --agency: only these\n"
    "         route_id or agency_id values. --change-time: seconds of a change that\n"
    "         transfers.txt gives no time for (180). --min-change: the least a change\n"
    "         takes (60). Nothing is written when the feed is refused.\n"
    "       linwerk-cli section-time VALUE...\n"
    "         Prints \"VALUE TIME\" for each section value: the link time it gives.\n"
    "       linwerk-cli --help\n"
    "         Shows this text.\n"
    "\n"
    "NETWORK is a network file, a script when its path ends in \"scr\" in any case, or a\n"
    "GTFS feed read with the defaults of gtfs when it ends in \".zip\" in any case.\n"
    "Station names are matched without regard to case. Text is UTF-8.\n"
    "\n"
    "Exit status: 0 on success, also when there is no route; 1 when a file cannot be read or\n"
    "written or is refused; 2 for wrong arguments or an unknown station.\n";

namespace {

using Args = std::vector<std::string>;

void ExpectCount(const Args& args, size_t count, const char* command) {
  if (args.size() != count) {
    throw UsageError(std::string(command) + " takes " + std::to_string(count) + " argument" +
                     (count == 1 ? "" : "s") + ", not " + std::to_string(args.size()));
  }
}

// Refuses options other than those a command knows.
void RefuseOptions(const Args& args) {
  for (const std::string& arg : args) {
    if (arg.size() > 2 && arg.starts_with("--")) throw UsageError("unknown option " + arg);
  }
}

// [SECTION] route

int16_t StationNode(const Network& network, const std::string& station) {
  const int16_t node = network.FindStationNode(Utf8ToCp1252(station));
  if (node < 0) throw CliFailure(ExitStatus::BadArguments, "unknown station: " + station);
  return node;
}

void Route(const Args& given, TextOutput& out) {
  Args args = given;
  const auto option = std::find(args.begin(), args.end(), "--distances");
  const bool distances = option != args.end();
  if (distances) args.erase(option);
  RefuseOptions(args);
  ExpectCount(args, 3, "route");
  Network network = LoadNetworkOrFail(args[0]);
  const int16_t fromNode = StationNode(network, args[1]);
  const int16_t toNode = StationNode(network, args[2]);

  std::vector<int16_t> route;
  int16_t routeLength = 0;
  FindRoute(network, fromNode, toNode, route, routeLength);
  out << "route: " << routeLength << "\n";
  for (int i = routeLength - 1; i >= 0; --i)
    out << Cp1252ToUtf8(network.nodeNames[route[i]]) << "\n";
  // The time shown is that of the route's last node; without a route there is none.
  if (routeLength > 0) {
    out << "time: " << network.searchDistance[route[0]] << "\n";
  } else {
    out << "time: none\n";
  }
  if (!distances) return;
  for (int i = 0; i < network.nodeCount; ++i) {
    if (network.searchSettled[i] != 0) {
      out << "distance " << i << " " << network.searchDistance[i] << "\n";
    }
  }
}

// [SECTION] dump

void Dump(const Args& args, TextOutput& out) {
  RefuseOptions(args);
  ExpectCount(args, 1, "dump");
  const Network network = LoadNetworkOrFail(args[0]);
  out << "{\"nodes\": [";
  for (int i = 0; i < network.nodeCount; ++i) {
    out << (i == 0 ? "" : ", ") << JsonString(Cp1252ToUtf8(network.nodeNames[i]));
  }
  out << "], \"types\": [";
  for (int k = 0; k < network.typeCount; ++k) {
    out << (k == 0 ? "" : ", ") << "{\"name\": " << JsonString(Cp1252ToUtf8(network.typeNames[k]))
        << ", \"speed\": " << network.typeSpeed[k] << "}";
  }
  out << "], \"links\": [";
  // Every cell that holds a link or a type, row by row.
  bool first = true;
  for (int i = 0; i < network.nodeCount; ++i) {
    for (int j = 0; j < network.nodeCount; ++j) {
      const int16_t time = network.linkTime[i][j];
      const int16_t type = network.linkType[i][j];
      if (time == -1 && type == 0) continue;
      out << (first ? "" : ", ") << "{\"from\": " << i << ", \"to\": " << j
          << ", \"time\": " << time << ", \"type\": " << type << "}";
      first = false;
    }
  }
  out << "]}\n";
}

// [SECTION] import

void Import(const Args& args, TextOutput&) {
  RefuseOptions(args);
  ExpectCount(args, 2, "import");
  // The script is read whole before anything is written.
  const Network network = ImportScriptOrFail(args[0]);
  SaveNetworkFile(network, args[1]);
}

// [SECTION] gtfs

void Gtfs(const Args& args, TextOutput& out) {
  RunGtfsCommand(ParseGtfsArguments(args), out);
}

// [SECTION] section-time

int16_t SectionValue(const std::string& text) {
  std::string_view digits = text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  // from_chars reads a "-" of its own, which would take "+-5" for -5: one sign at most.
  const bool twoSigns = digits.size() < text.size() && digits.starts_with('-');
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || twoSigns || error != std::errc() || end != digits.data() + digits.size() ||
      value < -32768 || value > 32767) {
    throw UsageError("not a section value: " + text + " (a whole number from -32768 to 32767)");
  }
  return static_cast<int16_t>(value);
}

void SectionTimes(const Args& args, TextOutput& out) {
  if (args.empty()) throw UsageError("section-time takes at least one value");
  std::vector<int16_t> values;
  for (const std::string& arg : args) values.push_back(SectionValue(arg));
  for (const int16_t value : values) out << value << " " << SectionTime(value) << "\n";
}

// [SECTION] The table of commands

void Help(const Args& args, TextOutput& out) {
  if (!args.empty()) throw UsageError("--help takes no arguments");
  out << kHelp;
}

struct Command {
  const char* name;
  void (*run)(const Args& args, TextOutput& out);
};

constexpr Command kCommands[] = {
    {"route", Route},
    {"dump", Dump},
    {"import", Import},
    {"gtfs", Gtfs},
    {"section-time", SectionTimes},
    {"--help", Help},
    {"-h", Help},
};

}  // namespace

void RunCli(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("no command given");
  const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const Command& c) { return args[0] == c.name; });
  if (command == std::end(kCommands)) throw UsageError("unknown command " + args[0]);
  TextOutput out(stdout);
  command->run(Args(args.begin() + 1, args.end()), out);
  out.Finish();
}
