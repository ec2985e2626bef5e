// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "network/network.h"

// The one network the program works on. Start-up creates it; only the network editor's
// "New network" and "Load network" replace it.
inline std::unique_ptr<Network> currentNetwork;
