// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "network/network.h"

// Network files for the tests to load.

// Saves `network` as a network file at `path`, replacing it. Throws std::runtime_error when the
// file cannot be created or the network cannot be saved.
void WriteNetworkFile(const Network& network, const std::string& path);

// The two-node network: P (L) and Q (L), 120 s both ways, type L at speed 100; and the 66 bytes
// of its network file.
Network TwoNodeNetwork();
extern const std::string kTwoNodeFile;
