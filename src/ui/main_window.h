// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/messages.h"

class Dialog;
class Network;

// The route planner window while it is open, null before and after: the program's main window.
inline Dialog* mainWindow = nullptr;

// The route planner's remembered stations: the first node of the start and the destination
// station chosen last, or -1 when a chosen name matched no node. They outlive every dialog and
// every replacement of the current network.
inline int16_t fromNode = 0;
inline int16_t toNode = 0;

// The last node of the route the route list shows (its time is that node's distance), or -1
// when the list shows no route.
inline int16_t routeEnd = -1;

// The procedure instance of the network editor, made when the route planner window opens.
inline DialogProc networkEditInstance = nullptr;

// The dialog procedure of the route planner window (template "MainWindow").
bool MainWindowProc(Dialog& dialog, const DialogMessage& message);

// Refills station list `comboId` with one entry per station of `network`: the station name of
// each node flagged first of its station. The list sorts itself and ends with no selection.
void FillStationCombo(Dialog& dialog, int comboId, const Network& network);
