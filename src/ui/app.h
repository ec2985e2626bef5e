// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The out-of-memory handler: ends the program at once with its message.
void OutOfMemory();

// The program's whole life: prepares the current network, shows the start-up notice, loads
// `fileToOpen` (a network file or script named from outside; none when empty) as the network
// editor's "Load network" would, runs the route planner window until it closes and destroys
// the network that is current by then. Returns 0.
int LinwerkMain(const std::string& fileToOpen = {});
