// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/program_state.h"

#include <memory>

#include "network/network.h"
#include "ui/program_state.h"

// The state is replaced first, because that assignment also clears the current network.
void ResetRememberedState() {
  program = ProgramState{};
  program.currentNetwork = std::make_unique<Network>();
}
