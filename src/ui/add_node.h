// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/messages.h"

// The new-node dialog: "OK" appends a node named as typed (at most 98 characters) to the
// current network; "Cancel" changes nothing. A network at Network::maxNodes takes no new node:
// "OK" then says so and closes without a change.
bool AddNodeProc(Dialog& dialog, const DialogMessage& message);
