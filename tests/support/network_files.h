// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "network/network.h"
#include "support/temp_dir.h"

// Network files for the tests to load.

// Saves `network` as a network file at `path`, replacing it. Throws std::runtime_error when the
// file cannot be created or the network cannot be saved.
void WriteNetworkFile(const Network& network, const std::string& path);

// The bytes a save of `network` gives, written through a scratch file in `dir` that is removed
// again before it returns.
std::string NetworkFileBytes(const Network& network, const TempDir& dir);

// A script of one line through `stations` stations, 100 s apart: a network file of about
// 8 x stations^2 bytes from a short script.
std::string LongLineScript(int stations);

// A script of `lines` lines of one station each, all of them the station "Hub": every node is
// linked to every other, so every cell of its network is set.
std::string OneStationScript(int lines);

// A network file of `nodes` nodes at dir.File(name) whose link cells are all zero (time 0,
// type 0: a link between every two nodes) and whose names are empty, as long as they need and
// nearly all of it a hole: it takes almost no room on the disk, and its network needs
// 8 x nodes^2 bytes of memory. The path, or "" when the file cannot be made.
std::string AllLinkedNetworkFile(const TempDir& dir, std::string_view name, int nodes);

// The two-node network: P (L) and Q (L), 120 s both ways, type L at speed 100; and the 66 bytes
// of its network file.
Network TwoNodeNetwork();
extern const std::string kTwoNodeFile;
