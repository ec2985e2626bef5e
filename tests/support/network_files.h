// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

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

// The two-node network: P (L) and Q (L), 120 s both ways, type L at speed 100; and the 66 bytes
// of its network file.
Network TwoNodeNetwork();
extern const std::string kTwoNodeFile;
