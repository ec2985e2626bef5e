// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class Dialog;

// What a user does in the network editor and the route planner window, as scripted steps.

// Chooses the link from node `from` to node `to`, makes it exist, types its time key by key and
// chooses its type.
void MakeLink(Dialog& editor, int from, int to, const std::string& time, int type);
// The same link in both directions.
void MakeBothWays(Dialog& editor, int a, int b, const std::string& time, int type);
// Chooses two stations by their entries in the sorted lists and presses "Go".
void Route(Dialog& planner, int fromEntry, int toEntry);
