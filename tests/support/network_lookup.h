// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "network/network.h"

// Look-ups by exact node name, for tests that check what an import made.

// The index of the node named `name`, -1 for none.
int Node(const Network& network, const std::string& name);

// The time of the link between two nodes named so, -1 for none; -2 when a node is missing.
int Time(const Network& network, const std::string& from, const std::string& to);

// The name of the type of the link between two nodes named so.
std::string TypeOf(const Network& network, const std::string& from, const std::string& to);
