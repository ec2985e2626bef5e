// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Dialog;
class Network;

// Each filler empties the control (which also clears its selection) and adds the names in index
// order. The controls do not sort, so a position is a node or type index. Nothing is selected.
void FillNodeCombo(Dialog& dialog, int controlId, const Network& network);
void FillNodeList(Dialog& dialog, int controlId, const Network& network);
void FillTypeCombo(Dialog& dialog, int controlId, const Network& network);
void FillTypeList(Dialog& dialog, int controlId, const Network& network);
