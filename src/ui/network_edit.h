// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/messages.h"

// The network editor: one directed link at a time, from the current node to the partner, on the
// live current network. Nothing is buffered, and "Cancel" keeps every change as "OK" does.

// The editor's current node and partner are program.currentNode and program.partnerNode
// (ui/program_state.h); opening and closing the editor do not reset them.

bool NetworkEditProc(Dialog& dialog, const DialogMessage& message);

// Shows the link from currentNode to partnerNode: the Link box, the Time field (the kept time of
// a removed link) and the Type combo, enabled only while the link exists.
void ShowLink(Dialog& dialog);
