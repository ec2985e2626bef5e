// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "network/network.h"
#include "platform/services.h"

// Everything the program keeps between one dialog and the next, in one place: assigning a fresh
// ProgramState puts every piece back where a new start has it.
struct ProgramState {
  // The program's instance handle, kept from start-up for every dialog.
  Instance appInstance;

  // The one network the program works on. Start-up creates it; only the network editor's
  // "New network" and "Load network" replace it.
  std::unique_ptr<Network> currentNetwork;

  // The route planner's remembered stations: the first node of the start and the destination
  // station chosen last, or -1 when a chosen name matched no node. They outlive every dialog
  // and every replacement of the current network.
  int16_t fromNode = 0;
  int16_t toNode = 0;
  // The last node of the route the route list shows (its time is that node's distance), or -1
  // when the list shows no route.
  int16_t routeEnd = -1;

  // The network editor's state; opening and closing the editor do not reset it.
  int16_t currentNode = 0;  // last chosen in the "Node:" combo
  int16_t partnerNode = 0;  // last chosen in the "Links with" list
  // 1 while the editor writes the Time field or selects in the Type combo itself, so that the
  // notifications those writes cause are ignored.
  int16_t fieldsUpdating = 0;
  // The type index the type editor's name and speed fields stand for: the type last selected
  // or added. It outlives the dialog and a replaced network, so it may lie beyond the current
  // network's types.
  int16_t currentType = 0;

  // The route planner window while it is open, null before and after: the program's main
  // window.
  Dialog* mainWindow = nullptr;
  // The procedure instances: the route planner's, made at start-up; the network editor's, made
  // when the route planner window opens; the nested dialogs', made each time the editor opens.
  DialogProc mainWindowInstance = nullptr;
  DialogProc networkEditInstance = nullptr;
  DialogProc addNodeInstance = nullptr;
  DialogProc editTypeInstance = nullptr;
};

// The program's one state.
inline ProgramState program;
