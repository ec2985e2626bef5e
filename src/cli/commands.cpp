// SPDX-License-Identifier: GPL-3.0-or-later
// The program's arguments: the table of commands, --help, --version and usage errors.

#include "cli/commands.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "cli/bash_completion.h"
#include "cli/cli_failure.h"
#include "cli/text_output.h"

namespace {

// Builds the command-line parser, lets each entry of kCommands add its command, and runs the one
// that the arguments name. RunCli first deals with the cases the parser is not to see, then
// NamedCommand checks the first word and Parse hands over all the words. The chosen command does
// its work in a callback inside that parse, so its failures come out through Parse and RunCli too.
// Wrong arguments leave as UsageError, with the command's name filled in where one is known. The
// help text is written by hand, so a new command needs its lines here as well as its entry in
// kCommands.
const char* const kHelp =
    "linwerk-cli: the command-line companion of the Linwerk route planner, for scripting and\n"
    "checking networks.\n"
    "\n"
    "usage: linwerk-cli route NETWORK FROM TO [--distances] [--json]\n"
    "         Finds the quickest route from station FROM to station TO. Prints \"route: N\",\n"
    "         the N node names of the route in travel order, then \"time: T\" (the route's\n"
    "         time in seconds) or \"time: none\" when there is no route. With --distances it\n"
    "         then prints \"distance INDEX SECONDS\" for every node the search reached. With\n"
    "         --json it prints one object: the nodes with their arrival times, and the legs.\n"
    "       linwerk-cli matrix NETWORK [--from STATION]... [--to STATION]... [--csv|--json]\n"
    "                          [--threads N]\n"
    "         Prints the quickest time between every chosen pair of stations (default: all\n"
    "         stations both ways), a table, CSV or JSON, one row per start station.\n"
    "         With --timetable FEED --date YYYYMMDD --window HH:MM-HH:MM [--step S]\n"
    "         [--statistic mean|median|min|p90] instead of NETWORK: the same from the\n"
    "         timetable itself, the journey from every station at every departure of the\n"
    "         window (every --step seconds, 60), its mean (or other statistic) over the\n"
    "         departures; none where some departure reaches nothing.\n"
    "       linwerk-cli reach NETWORK FROM SECONDS [--csv|--json]\n"
    "         Prints every station reachable from FROM within SECONDS, quickest first.\n"
    "       linwerk-cli compare OLD NEW [--csv|--json] [--threads N]\n"
    "         Prints the pairs of stations whose quickest time differs between the networks\n"
    "         OLD and NEW, largest change first, then a summary.\n"
    "       linwerk-cli check NETWORK [--json]\n"
    "         Prints what is worth knowing about a network: stations cut off from the rest,\n"
    "         nodes without links, links of 0 seconds, one-way links, station names spelled\n"
    "         in different case, names of 99 characters.\n"
    "       linwerk-cli dump NETWORK\n"
    "         Prints the network as one JSON object of nodes, types and links.\n"
    "       linwerk-cli import SCRIPT OUT\n"
    "         Writes the network that the script SCRIPT gives to the network file OUT (\"-\":\n"
    "         standard output). Nothing is written when the script is refused.\n"
    "       linwerk-cli gtfs FEED OUT [--date YYYYMMDD [--window HH:MM-HH:MM [--legs]]]\n"
    "                        [--route-type LIST|all] [--route ID,...] [--agency ID,...]\n"
    "                        [--change-time S] [--min-change S] [--no-coordinates]\n"
    "         Writes the network of the GTFS feed FEED (a .zip file or a folder of its\n"
    "         tables) to the network file OUT and prints what it made and what it skipped.\n"
    "         --date: only trips that run that day. --route-type: route_type numbers to\n"
    "         take (default the rail-like ones) or all. --route, --agency: only these\n"
    "         route_id or agency_id values. --change-time: seconds of a change that\n"
    "         transfers.txt gives no time for (180). --min-change: the least a change\n"
    "         takes (60). --window: only rides that leave within it, dwell counted.\n"
    "         --legs: the direct-leg network, times a traveller waits and rides on\n"
    "         direct trips. Nothing is written when the feed is refused. Beside OUT goes\n"
    "         OUT's name with .geojson: the stations' coordinates and the lines' colours\n"
    "         (not with --no-coordinates, nor when OUT is -).\n"
    "       linwerk-cli map NETWORK OUT [--coordinates FILE] [--route FROM TO]\n"
    "                       [--reach FROM SECONDS] [--compare OLD] [--width PIXELS]\n"
    "                       [--labels auto|all|none] [--title TEXT] [--threads N]\n"
    "         Draws the network as an SVG picture OUT (\"-\": standard output) from the\n"
    "         stations' coordinates in FILE (default: NETWORK's name with .geojson): links\n"
    "         in their lines' colours, a scale bar, a legend, station names where they fit.\n"
    "         --route draws a route with its time and changes, --reach colours stations by\n"
    "         their time from FROM, --compare by the mean change of their times since OLD.\n"
    "       linwerk-cli timetable-check NETWORK FEED --date YYYYMMDD --window HH:MM-HH:MM\n"
    "                        [--step S] [--sample N] [--csv PAIRS.csv] [--require P]\n"
    "                        [--json] [--threads N] [gtfs options]\n"
    "         Compares the quickest times of NETWORK with the timetable's own journeys\n"
    "         over the window and prints how far they are apart; --require P: exit\n"
    "         status 1 when fewer than P % of the pairs are within \u00b110 %.\n"
    "       linwerk-cli section-time VALUE...\n"
    "         Prints \"VALUE TIME\" for each section value: the link time it gives.\n"
    "       linwerk-cli --help | --version | COMMAND --help\n"
    "         Shows this text, the version, or the options of one command.\n"
    "\n"
    "NETWORK is a network file, a script when its path ends in \"scr\" in any case, or a\n"
    "GTFS feed read with the defaults of gtfs when it ends in \".zip\" in any case.\n"
    "Station names are matched without regard to case. Text is UTF-8. \"--\" ends the\n"
    "options, so that a station name may begin with \"-\".\n"
    "\n"
    "Exit status: 0 on success, also when there is no route; 1 when a file cannot be read or\n"
    "written or is refused; 2 for wrong arguments or an unknown station.\n";

using AddCommand = void (*)(CLI::App& program);

// The commands in the order of --help. A new command adds itself here.
constexpr AddCommand kCommands[] = {
    AddRouteCommand, AddMatrixCommand,         AddReachCommand,       AddCompareCommand,
    AddCheckCommand, AddDumpCommand,           AddImportCommand,      AddGtfsCommand,
    AddMapCommand,   AddTimetableCheckCommand, AddSectionTimeCommand,
};

// Both spellings count, as the parser takes -h for --help by default.
bool IsHelpFlag(const std::string& arg) {
  return arg == "--help" || arg == "-h";
}

// Serves the program and its commands alike: help() passes on to the subcommand that was parsed,
// if there is one. So "check --help" shows the options and footer of check, while a lone "--help"
// shows kHelp through the formatter set in RunCli.
void PrintHelp(const CLI::App& program) {
  TextOutput out(stdout);
  out << program.help();
  out.Finish();
}

// The empty filter matters: with it get_subcommands() returns every command that was added,
// without an argument only those already parsed, which before parsing is none.
std::vector<std::string> CommandNames(const CLI::App& program) {
  std::vector<std::string> names;
  for (const CLI::App* command : program.get_subcommands({})) names.push_back(command->get_name());
  return names;
}

// Joins the names for error messages, in the order the commands were added, as in "route, matrix,
// reach".
std::string CommandList(const CLI::App& program) {
  std::string list;
  for (const std::string& name : CommandNames(program)) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// The command the arguments name, "" when they name none; refuses a first word that is no
// command and no option.
std::string NamedCommand(const CLI::App& program, const std::vector<std::string>& args) {
  // Must come before front(), which needs at least one word.
  if (args.empty()) throw UsageError("no command given (commands: " + CommandList(program) + ")");
  const std::string& first = args.front();
  // A leading option such as --version names no command and is left to the parser. An empty first
  // word is not an option; it goes on to the loop and is refused as an unknown command.
  if (!first.empty() && first[0] == '-') return "";
  for (const std::string& name : CommandNames(program)) {
    // The match is exact, so "Route" is refused although station names are matched in any case.
    if (name == first) return name;
  }
  throw UsageError("unknown command: " + first + " (commands: " + CommandList(program) + ")");
}

void Parse(CLI::App& program, const std::vector<std::string>& args) {
  // CLI11 takes its vector of words from the back, so they go in reversed: "reach net.ntw Bonn
  // 600" is passed as "600", "Bonn", "net.ntw", "reach".
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // Also runs the callback of the command, and with it the whole work. A CliFailure thrown there
    // is no CLI::ParseError, so it passes the handlers below unchanged and keeps its own exit
    // status.
    program.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Help and version arrive as exceptions derived from CLI::ParseError. Their handlers have to
    // stand before the general one, or asking for help would end as a usage error.
    PrintHelp(program);
  } catch (const CLI::CallForAllHelp&) {
    PrintHelp(program);
  } catch (const CLI::CallForVersion& version) {
    TextOutput out(stdout);
    out << version.what() << "\n";
    out.Finish();
  } catch (const CLI::ParseError& error) {
    // Turns the parser's own error into the program's, which carries exit status 2, so callers
    // need not know CLI11's types.
    throw UsageError(error.what());
  }
}

}  // namespace

void RunCli(const std::vector<std::string>& args) {
  // The program's own --help stands alone; a command's help is COMMAND --help.
  if (args.size() > 1 && IsHelpFlag(args[0])) {
    // Only reached with more words after the flag: "--help route" is refused here, while "--help"
    // alone goes on to Parse.
    throw UsageError("--help takes no arguments; for the options of a command: COMMAND --help");
  }
  CLI::App program("The command-line companion of the Linwerk route planner", "linwerk-cli");
  program.set_version_flag("--version", "linwerk-cli " LINWERK_VERSION);
  // Exactly one command has to be given. This also covers arguments that begin with an option,
  // which NamedCommand lets through without a command.
  program.require_subcommand(1);
  for (const AddCommand add : kCommands) add(program);
  // Set after the commands are added, which keep CLI11's own help layout.
  program.formatter_fn(
      [](const CLI::App*, const std::string&, CLI::AppFormatMode) { return std::string(kHelp); });

  // Stands after the commands are added, because the script is made from them, and before parsing,
  // because the parser has no such option and would refuse it. It counts only as the sole
  // argument.
  if (args.size() == 1 && args[0] == "--bash-completion") {
    WriteToStdout([&program](TextOutput& out) { out << BashCompletion(program); });
    return;
  }
  // Outside the try block on purpose of order: when this call itself throws, there is no command
  // to report and the error keeps its empty one.
  const std::string command = NamedCommand(program, args);
  try {
    Parse(program, args);
  } catch (UsageError& error) {
    // The error is caught by reference and thrown on with a bare throw, so the same object leaves
    // with the name added. For arguments that begin with an option the name is empty.
    error.SetCommand(command);
    throw;
  }
}
