// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Puts the program's state back where a fresh start has it (a new ProgramState, so no piece is
// missed), with an empty current network. For test fixtures that each start a program anew.
void ResetRememberedState();
