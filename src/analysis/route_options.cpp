// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/route_options.h"

#include <string>
#include <string_view>

#include "network/input_error.h"
#include "network/network.h"
#include "network/node_names.h"
#include "text/name_compare.h"

namespace {

// Returns the station's first node, the number by which the rules name a station.
int16_t KnownStation(const Network& network, const std::string& name) {
  const int16_t station = network.stations().Find(name);
  if (station < 0) throw InputError("unknown station: " + name);
  return station;
}

// Follows the station's chain forward until a negative node, so `station` must be its first node
// or earlier ones would stay open.
void BlockStation(const Network& network, int16_t station, std::vector<uint8_t>& blocked) {
  for (int node = station; node >= 0; node = network.stations().NextInStation(node)) {
    blocked[static_cast<size_t>(node)] = 1;
  }
}

// Scans all nodes, as a line has nodes at many stations; a line that matches none is an error, not
// an option without effect.
void BlockLine(const Network& network, const std::string& line, std::vector<uint8_t>& blocked) {
  bool found = false;
  for (int node = 0; node < network.nodeCount; ++node) {
    const std::string_view type = NodeType(network.nodeNames[node]);
    // Names fold byte for byte, so names of different lengths differ.
    if (type.size() != line.size() || !NamesEqual(type, line)) continue;
    blocked[static_cast<size_t>(node)] = 1;
    found = true;
  }
  if (!found) throw InputError("no node of line: " + line);
}

void CheckNumbers(const RouteOptions& options) {
  if (options.changePenalty < 0 || options.changePenalty > SearchRules::kMaxPenalty) {
    throw InputError("change penalty out of range (0 to 32000 seconds): " +
                     std::to_string(options.changePenalty));
  }
  // 0 is a valid limit and differs from no limit. The upper bound also limits the search's size:
  // 1000 changes already need 1001 layers, times one more than the number of vias.
  if (options.maxChanges &&
      (*options.maxChanges < 0 || *options.maxChanges > SearchRules::kMaxChanges)) {
    throw InputError("most changes out of range (0 to 1000): " +
                     std::to_string(*options.maxChanges));
  }
}

}  // namespace

// Goes by the resolved entries, so a station whose nodes are all closed by avoided lines counts
// too, unlike in AvoidsStation, which looks at station names alone.
bool SearchRules::StationAvoided(const Network& network, int16_t station) const {
  for (int node = station; node >= 0; node = network.stations().NextInStation(node)) {
    if (!Blocked(node)) return false;
  }
  return true;
}

SearchRules ResolveRules(const Network& network, const RouteOptions& options) {
  CheckNumbers(options);
  SearchRules rules;
  rules.changePenalty = options.changePenalty;
  rules.maxChanges = options.maxChanges.value_or(-1);
  std::vector<uint8_t> blocked(static_cast<size_t>(network.nodeCount), 0);
  // Kept apart from `blocked` so that the via check below sees only stations avoided by name, not
  // nodes closed through their line.
  std::vector<uint8_t> avoided(blocked.size(), 0);
  for (const std::string& name : options.avoidStations) {
    BlockStation(network, KnownStation(network, name), avoided);
  }
  for (const std::string& name : options.via) {
    const int16_t station = KnownStation(network, name);
    // The first node is enough, because BlockStation marks every node of a station. This needs the
    // avoided stations to be marked before the vias are read.
    if (avoided[static_cast<size_t>(station)] != 0) {
      throw InputError("a via station is avoided: " + name);
    }
    // A repeated name is pushed again and adds a layer of its own.
    rules.via.push_back(station);
  }
  for (const std::string& line : options.avoidLines) BlockLine(network, line, blocked);
  rules.entry.resize(blocked.size());
  for (size_t node = 0; node < blocked.size(); ++node) {
    const bool closed = blocked[node] != 0 || avoided[node] != 0;
    // Both lists merge into one value, so a search learns from a single lookup whether it may
    // enter a node and which station it is in.
    rules.entry[node] = closed ? int16_t{-1} : network.stations().StationOf(static_cast<int>(node));
  }
  return rules;
}

bool AvoidsStation(const Network& network, const RouteOptions& options, int16_t station) {
  for (const std::string& name : options.avoidStations) {
    if (network.stations().Find(name) == station) return true;
  }
  return false;
}

// Mentions just what is set: a penalty of 0 is left out, but a limit of 0 appears as "at most 0
// changes", in step with RouteOptions::empty().
std::string DescribeOptions(const RouteOptions& options) {
  std::string text;
  const auto add = [&text](const std::string& part) {
    if (!text.empty()) text += ", ";
    text += part;
  };
  if (options.changePenalty != 0) {
    add("change penalty " + std::to_string(options.changePenalty) + " s");
  }
  if (options.maxChanges) add("at most " + std::to_string(*options.maxChanges) + " changes");
  for (const std::string& name : options.avoidStations) add("avoiding station " + name);
  for (const std::string& line : options.avoidLines) add("avoiding line " + line);
  for (const std::string& name : options.via) add("via " + name);
  return text;
}
