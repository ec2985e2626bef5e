// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "platform/dialog_template.h"

// The program's four dialog templates, each in a file of its own.
extern const DialogTemplate kMainWindowTemplate;   // "MainWindow"
extern const DialogTemplate kNetworkEditTemplate;  // "NetworkEdit"
extern const DialogTemplate kEditTypeTemplate;     // "EditType"
extern const DialogTemplate kAddNodeTemplate;      // "AddNode"

// The template of that name, or nullptr.
const DialogTemplate* FindDialogTemplate(std::string_view name);
