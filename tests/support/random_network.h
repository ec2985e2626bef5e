// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "network/network.h"

// What a random test network may contain. Every choice is drawn from one generator seeded by the
// caller, so a seed always gives the same network (print it when a check fails).
struct RandomNetworkOptions {
  int nodeCount = 12;
  // Chance that an ordered pair of distinct nodes gets a link.
  double linkDensity = 0.3;
  // Link times are drawn from [minTime, maxTime]; a time may be up to 32767.
  int16_t minTime = 1;
  int16_t maxTime = 600;
  // Chance that a drawn link gets time 0 instead.
  double zeroTimeShare = 0.0;
  // Chance that an unlinked entry holds a negative time other than -1 (a switched-off link).
  double negativeShare = 0.0;
  // Chance that an entry on the diagonal gets a time (links from a node to itself).
  double selfLinkShare = 0.0;
  // Stations are drawn from a pool of this many names (0: one station per node), so several
  // nodes share a station; with mixedCase the nodes of a station spell it in different cases.
  int stationCount = 0;
  bool mixedCase = false;
  // Some nodes named after the search's temporary nodes: "Start (x)", "End (x)", or bare.
  bool startEndStations = false;
  // Cut the nodes into two halves with no link from the first half into the second.
  bool unreachablePart = false;
  // Number of types; node names use them as their type part and links take their indexes.
  int typeCount = 3;
  // Names with Windows-1252 accented letters (both cases) in them.
  bool accentedNames = false;
  // Chance that an unlinked cell holds a type index other than 0 (meaningless, but stored).
  double strayTypeShare = 0.0;
};

Network RandomNetwork(uint32_t seed, const RandomNetworkOptions& options);

// Options with every awkward feature switched on, for differential tests.
RandomNetworkOptions AwkwardNetworkOptions(int nodeCount);
