#pragma once

#include "platform/services.h"

// The program's instance handle, kept from start-up for every dialog.
inline Instance appInstance;
// The procedure instance of the route planner window, made at start-up.
inline DialogProc mainWindowInstance = nullptr;

// The out-of-memory handler: ends the program at once with its message.
void OutOfMemory();

// The program's whole life: prepares the current network, shows the start-up notice, runs the
// route planner window until it closes and destroys the network that is current by then.
// Returns 0.
int LinwerkMain();
