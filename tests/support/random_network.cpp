// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/random_network.h"

#include <array>
#include <cassert>
#include <random>
#include <string>

namespace {

// Draws built on the raw 32-bit output of mt19937 (whose sequence the standard fixes), not on
// the library's distributions (whose results differ between implementations).
class Draw {
 public:
  // Equal seeds replay the same sequence of draws, so adding, dropping or reordering a draw
  // anywhere below changes the network that a given seed gives.
  explicit Draw(uint32_t seed) : engine_(seed) {}

  // Uniform in [low, high].
  int Between(int low, int high) {
    assert(low <= high && "empty range");
    // Both ends count, hence the + 1: Between(-32768, -2) has a span of 32767, so a raw output of
    // 32767 wraps to 0 and gives -32768.
    const uint64_t span = static_cast<uint64_t>(high - low) + 1;
    return low + static_cast<int>(engine_() % span);
  }

  bool Chance(double share) {
    // A share of 0 or less returns without using up an output, so a feature switched off this way
    // does not shift the draws after it.
    if (share <= 0.0) return false;
    // The output lies in 0 to 2^32 - 1: a share of 0.25 passes for outputs below 1073741824, and a
    // share of 1.0 passes for all of them.
    return static_cast<double>(engine_()) < share * 4294967296.0;
  }

 private:
  std::mt19937 engine_;
};

constexpr std::array<const char*, 12> kStationWords = {
    "Ash",  "Elm Road", "Oak",    "Mill", "Harbour", "Market Street",
    "Park", "Bridge",   "Castle", "Fen",  "Quay",    "North Gate",
};

// Windows-1252 spellings with accented letters: "Öhringen", "Zürich Süd", "Škofja", "Œuvre".
constexpr std::array<const char*, 4> kAccentedWords = {
    "\xD6hringen",
    "Z\xFCrich S\xFC"
    "d",
    "\x8Akofja",
    "\x8Cuvre",
};

constexpr std::array<const char*, 6> kTypeWords = {"Red", "Blue", "Green", "U4", "S-Bahn", "Tram"};

// The index at the end keeps names distinct although the words repeat. Index 14 gives "Oak 14";
// with accented names, every third index from 1 on takes an accented word instead, so 4 gives the
// second one followed directly by "4".
std::string StationName(int index, const RandomNetworkOptions& options) {
  if (options.accentedNames && index % 3 == 1) {
    return std::string(kAccentedWords[(index / 3) % kAccentedWords.size()]) + std::to_string(index);
  }
  return std::string(kStationWords[index % kStationWords.size()]) + " " + std::to_string(index);
}

// The first six indexes give the bare words; from 6 on the words repeat and the index is added, so
// 6 gives "Red6".
std::string TypeName(int index) {
  return std::string(kTypeWords[index % kTypeWords.size()]) +
         (index < static_cast<int>(kTypeWords.size()) ? "" : std::to_string(index));
}

// Swaps the case of a letter: ASCII and the Windows-1252 letters that fold in pairs.
char SwapCase(char c) {
  // Plain char may be signed, and then bytes from 0x80 up would be negative and miss every range
  // below.
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 0x20);
  // 0xD7 and 0xF7 are the multiplication and division signs, which have no case. 0xDF and 0xFF lie
  // outside both ranges and come back unchanged.
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 0x20);
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
  // These three pairs lie 0x10 apart, not 0x20, so the ranges above cannot cover them.
  switch (u) {
    case 0x8A:
      return static_cast<char>(0x9A);
    case 0x9A:
      return static_cast<char>(0x8A);
    case 0x8C:
      return static_cast<char>(0x9C);
    case 0x9C:
      return static_cast<char>(0x8C);
    case 0x8E:
      return static_cast<char>(0x9E);
    case 0x9E:
      return static_cast<char>(0x8E);
    default:
      return c;
  }
}

// Uses one draw per byte, letter or not, so the number of draws depends only on the length of the
// name.
std::string MixCase(std::string name, Draw& draw) {
  for (char& c : name) {
    if (draw.Chance(0.5)) c = SwapCase(c);
  }
  return name;
}

std::string NodeName(int node, Draw& draw, const RandomNetworkOptions& options) {
  std::string station;
  if (options.startEndStations && draw.Chance(0.15)) {
    station = draw.Chance(0.5) ? "Start" : "End";
    // Bare "Start"/"End" have no separator: the whole name is the station name.
    if (draw.Chance(0.3)) return options.mixedCase ? MixCase(station, draw) : station;
  } else {
    const int pool = options.stationCount > 0 ? options.stationCount : options.nodeCount;
    // With a pool, nodes that draw the same index share a station; without one, the node's own
    // index keeps the stations apart.
    station = options.stationCount > 0 ? StationName(draw.Between(0, pool - 1), options)
                                       : StationName(node, options);
  }
  if (options.mixedCase) station = MixCase(station, draw);
  // Without types the part in brackets is a fixed "X", since Between(0, -1) would be an empty
  // range. The type part is added after the case mixing and keeps its spelling.
  const std::string type =
      options.typeCount > 0 ? TypeName(draw.Between(0, options.typeCount - 1)) : "X";
  return station + " (" + type + ")";
}

int16_t LinkTime(Draw& draw, const RandomNetworkOptions& options) {
  if (draw.Chance(options.zeroTimeShare)) return 0;
  return static_cast<int16_t>(draw.Between(options.minTime, options.maxTime));
}

// A negative time other than -1: a link that was switched off.
int16_t SwitchedOff(Draw& draw) {
  return static_cast<int16_t>(draw.Between(-32768, -2));
}

// With 12 nodes the halves are 0 to 5 and 6 to 11: a link from 3 to 8 is refused, one from 8 to 3
// is allowed.
bool LinkAllowed(int from, int to, const RandomNetworkOptions& options) {
  if (!options.unreachablePart) return true;
  const int half = options.nodeCount / 2;
  return !(from < half && to >= half);
}

// Settles one ordered pair of nodes: either a link with a time and a type, or an unlinked entry
// that may still hold leftovers.
void FillCell(Network& network, int i, int j, Draw& draw, const RandomNetworkOptions& options) {
  const double share = i == j ? options.selfLinkShare : options.linkDensity;
  if (LinkAllowed(i, j, options) && draw.Chance(share)) {
    network.SetLinkTime(i, j, LinkTime(draw, options));
    network.SetLinkType(
        i, j,
        options.typeCount > 0 ? static_cast<int16_t>(draw.Between(0, options.typeCount - 1)) : 0);
    return;
  }
  // The two leftovers are drawn independently, so an unlinked entry may get a switched-off time, a
  // stray type, both or neither.
  if (draw.Chance(options.negativeShare)) network.SetLinkTime(i, j, SwitchedOff(draw));
  if (draw.Chance(options.strayTypeShare)) {
    network.SetLinkType(i, j, static_cast<int16_t>(draw.Between(-5, 40)));
  }
}

}  // namespace

// Draws types first, then node names, then the cells row by row. The types are appended in index
// order, so the index a link draws belongs to the type of the same TypeName.
Network RandomNetwork(uint32_t seed, const RandomNetworkOptions& options) {
  assert(options.nodeCount >= 0 && options.nodeCount <= Network::maxNodes && "bad node count");
  assert(options.minTime <= options.maxTime && "bad time range");
  Draw draw(seed);
  Network network;
  for (int k = 0; k < options.typeCount; ++k) {
    network.AppendType(TypeName(k), static_cast<uint16_t>(draw.Between(0, 65535)));
  }
  for (int i = 0; i < options.nodeCount; ++i) network.AppendNode(NodeName(i, draw, options));
  for (int i = 0; i < options.nodeCount; ++i) {
    for (int j = 0; j < options.nodeCount; ++j) FillCell(network, i, j, draw, options);
  }
  return network;
}

RandomNetworkOptions AwkwardNetworkOptions(int nodeCount) {
  RandomNetworkOptions options;
  options.nodeCount = nodeCount;
  options.linkDensity = 0.25;
  options.minTime = 0;
  options.maxTime = 300;
  options.zeroTimeShare = 0.2;
  options.negativeShare = 0.2;
  options.selfLinkShare = 0.1;
  // About three nodes per station: 12 nodes draw from 4 names, and 3 or fewer all draw from a
  // single one.
  options.stationCount = nodeCount > 3 ? nodeCount / 3 : 1;
  options.mixedCase = true;
  options.startEndStations = true;
  options.unreachablePart = nodeCount > 5;
  options.typeCount = 3;
  options.accentedNames = true;
  options.strayTypeShare = 0.05;
  return options;
}
