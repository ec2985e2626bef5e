// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/program_state.h"

#include <memory>

#include "network/network.h"
#include "ui/current_network.h"
#include "ui/edit_type.h"
#include "ui/main_window.h"
#include "ui/network_edit.h"

void ResetRememberedState() {
  fromNode = 0;
  toNode = 0;
  routeEnd = -1;
  currentNode = 0;
  partnerNode = 0;
  fieldsUpdating = 0;
  currentType = 0;
  mainWindow = nullptr;
  currentNetwork = std::make_unique<Network>();
}
