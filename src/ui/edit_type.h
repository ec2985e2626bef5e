// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/messages.h"

// The type editor: the fields are stored into type program.currentType when another type is
// selected; "Add" appends a type made from the fields (a network that holds 32767 types takes no
// more: "Add" then says so); "OK" and "Cancel" only close the dialog.
bool EditTypeProc(Dialog& dialog, const DialogMessage& message);
