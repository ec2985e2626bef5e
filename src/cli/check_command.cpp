// SPDX-License-Identifier: GPL-3.0-or-later
// check NETWORK [--json]: what a user should know about a network.

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/network_input.h"
#include "cli/shown_text.h"
#include "cli/text_output.h"
#include "network/network.h"
#include "network/network_check.h"
#include "network/station_list.h"
#include "text/cp1252.h"

namespace {

// Reads one network, checks it and prints the findings as JSON or as text. AddCheckCommand only
// registers the arguments; the work starts when the parser runs the callback and so RunCheck. That
// loads the network, lists its stations, runs the check over both and passes all three on as one
// Report. CheckJson and WriteText each walk the same findings, and both turn indexes into UTF-8
// names through Report, since the network keeps its names in code page 1252.
struct CheckOptions {
  std::string network;
  OutputFormat format = OutputFormat::Text;
};

// Holds references only, so the network, the station list and the check must outlive it. The
// indexes in the check count into exactly this network and this list; a list made from another
// network would give wrong names.
struct Report {
  const Network& network;
  const StationList& stations;
  const NetworkCheck& check;

  // Takes an index into the station list, not a node index as Node() does. Both are plain ints, so
  // the compiler does not catch a mix-up.
  std::string Station(int station) const {
    return Cp1252ToUtf8(stations.names[static_cast<size_t>(station)]);
  }
  std::string Node(int node) const { return Cp1252ToUtf8(network.nodeNames[node]); }
  // The kind decides which table the index counts into: index 3 is the fourth node for a node name
  // and the fourth type otherwise.
  std::string Name(const LongName& name) const {
    return Cp1252ToUtf8(name.kind == LongName::Kind::Node ? network.nodeNames[name.index]
                                                          : network.typeNames[name.index]);
  }
};

// [SECTION] JSON

Json NodeJson(const Report& report, int node) {
  return {{"index", node}, {"name", report.Node(node)}};
}

// Each end is given with its node index as well as its name, because several nodes may share one
// station name.
Json LinksJson(const Report& report, const std::vector<NodeLink>& links) {
  Json list = Json::array();
  for (const NodeLink& link : links) {
    list.push_back({{"from", NodeJson(report, link.from)}, {"to", NodeJson(report, link.to)}});
  }
  return list;
}

Json CheckJson(const Report& report) {
  const NetworkCheck& check = report.check;
  Json outside = Json::array();
  for (const int station : check.outside) outside.push_back(report.Station(station));
  Json unlinked = Json::array();
  for (const int node : check.unlinked) unlinked.push_back(NodeJson(report, node));
  Json variants = Json::array();
  // One entry per station: the spellings found for it and the nodes that belong to it. The text
  // output gives the spellings alone.
  for (const CaseVariants& v : check.caseVariants) {
    Json spellings = Json::array();
    for (const std::string& spelling : v.spellings) spellings.push_back(NameJson(spelling));
    Json nodes = Json::array();
    for (const int node : v.nodes) nodes.push_back(NodeJson(report, node));
    variants.push_back({{"station", report.Station(v.station)},
                        {"spellings", std::move(spellings)},
                        {"nodes", std::move(nodes)}});
  }
  Json longNames = Json::array();
  for (const LongName& name : check.longNames) {
    longNames.push_back({{"kind", name.kind == LongName::Kind::Node ? "node" : "type"},
                         {"index", name.index},
                         {"name", report.Name(name)}});
  }
  // These keys are what scripts read, so renaming one breaks them. Lists without findings stay in
  // the object as empty arrays.
  return {{"nodes", report.network.nodeCount},
          {"stations", report.stations.size()},
          {"components",
           {{"count", check.componentCount},
            {"largest", check.largestComponent},
            {"outside", std::move(outside)}}},
          {"unlinked_nodes", std::move(unlinked)},
          {"zero_links", LinksJson(report, check.zeroLinks)},
          {"one_way_links", LinksJson(report, check.oneWayLinks)},
          {"case_variants", std::move(variants)},
          {"long_names", std::move(longNames)}};
}

// [SECTION] Text

template <typename Item, typename Describe>
void WriteFinding(TextOutput& out, const char* title, const std::vector<Item>& items,
                  Describe describe) {
  // The count is printed even when it is 0, so every kind of finding has its line and a reader can
  // tell "none found" from "not looked for".
  out << title << ": " << static_cast<long long>(items.size()) << "\n";
  for (const Item& item : items) out << "  " << ShownText(describe(item)) << "\n";
}

void WriteText(const Report& report, TextOutput& out) {
  const NetworkCheck& check = report.check;
  out << "nodes: " << report.network.nodeCount << ", stations: " << report.stations.size() << "\n";
  out << "components of stations: " << check.componentCount << ", the largest holds "
      << check.largestComponent << " stations\n";
  WriteFinding(out, "stations outside the largest component", check.outside,
               [&](int station) { return report.Station(station); });
  WriteFinding(out, "nodes without any link", check.unlinked,
               [&](int node) { return report.Node(node); });
  // Shared by the two link findings below, which differ only in their title and list.
  const auto link = [&](const NodeLink& l) {
    return report.Node(l.from) + " -> " + report.Node(l.to);
  };
  WriteFinding(out, "links of 0 seconds", check.zeroLinks, link);
  WriteFinding(out, "one-way links (no link back)", check.oneWayLinks, link);
  WriteFinding(out, "station names spelled in different case", check.caseVariants,
               [&](const CaseVariants& v) {
                 std::string text;
                 for (const std::string& spelling : v.spellings) {
                   // The separator goes in only once there is text before it: the spellings "Bonn"
                   // and "BONN" give "Bonn, BONN".
                   text += (text.empty() ? "" : ", ") + Cp1252ToUtf8(spelling);
                 }
                 return text;
               });
  WriteFinding(out, "names of 99 characters (probably cut)", check.longNames,
               [&](const LongName& name) {
                 return std::string(name.kind == LongName::Kind::Node ? "node " : "type ") +
                        report.Name(name);
               });
}

// The station list has to exist before the check, which takes it and answers in indexes into it.
// Loading and checking are finished before WriteToStdout is called, so the writer only formats
// results.
void RunCheck(const CheckOptions& options) {
  const Network network = LoadNetworkOrFail(options.network);
  const StationList stations = ListStations(network);
  const NetworkCheck check = CheckNetwork(network, stations);
  const Report report{network, stations, check};
  WriteToStdout([&](TextOutput& out) {
    if (options.format == OutputFormat::Json) {
      WriteJson(out, CheckJson(report));
      return;
    }
    WriteText(report, out);
  });
}

}  // namespace

// The options are bound by reference to fields of a shared object, since parsing happens after
// this function has returned; locals would be gone by then.
void AddCheckCommand(CLI::App& program) {
  auto options = std::make_shared<CheckOptions>();
  CLI::App* command =
      program.add_subcommand("check", "Print what is worth knowing about a network");
  AddNetworkArgument(*command, options->network);
  AddFormatOptions(*command, options->format, false);
  command->footer(
      "Finds the stations that cannot reach or cannot be reached from the rest (strongly\n"
      "connected components of stations: their count, the size of the largest, the stations\n"
      "outside it), nodes without any link, links of 0 seconds, one-way links, station names\n"
      "spelled in different case (taken for one station) and names of 99 characters (the\n"
      "most a name may hold, so probably cut). --json prints one object with a list per kind\n"
      "of finding. Exits with 0 whenever it could read the network, whatever it found.");
  // Captures the pointer by value, which keeps the options alive for as long as the command holds
  // its callback.
  command->callback([options] { RunCheck(*options); });
}
