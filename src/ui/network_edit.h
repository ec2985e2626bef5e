// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/messages.h"

// The network editor: one directed link at a time, from the current node to the partner, on the
// live current network. Nothing is buffered, and "Cancel" keeps every change as "OK" does.

// Application-wide editor state; opening and closing the editor do not reset it.
inline int16_t currentNode = 0;  // last chosen in the "Node:" combo
inline int16_t partnerNode = 0;  // last chosen in the "Links with" list
// 1 while the editor writes the Time field or selects in the Type combo itself, so that the
// notifications those writes cause are ignored.
inline int16_t fieldsUpdating = 0;

// The procedure instances of the nested dialogs, made each time the editor opens.
inline DialogProc addNodeInstance = nullptr;
inline DialogProc editTypeInstance = nullptr;

bool NetworkEditProc(Dialog& dialog, const DialogMessage& message);

// Shows the link from currentNode to partnerNode: the Link box, the Time field (the kept time of
// a removed link) and the Type combo, enabled only while the link exists.
void ShowLink(Dialog& dialog);
