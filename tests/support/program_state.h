// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Puts the program's remembered choices back where a fresh start has them: the route planner's
// stations and route end, the editors' current node, partner and type, their write guard, no
// main window; and an empty current network. For test fixtures that each start a program anew.
void ResetRememberedState();
