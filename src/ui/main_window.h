// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/messages.h"

class Dialog;
class Network;

// The dialog procedure of the route planner window (template "MainWindow").
bool MainWindowProc(Dialog& dialog, const DialogMessage& message);

// Refills station list `comboId` with one entry per station of `network`: the station name of
// each node flagged first of its station. The list sorts itself and ends with no selection.
void FillStationCombo(Dialog& dialog, int comboId, const Network& network);
