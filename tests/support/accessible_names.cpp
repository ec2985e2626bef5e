// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/accessible_names.h"

#include "resources/templates.h"

// The lists go by position, so a control added or moved in a template needs its name in the same
// place here. Doubled names such as "Speed %" are a label and its control.
const std::vector<AccessibleNames> kAccessibleNames = {
    {&kMainWindowTemplate, {"Edit network", "From", "To", "Time", "Route", "Go", "Time (s)"}},
    {&kNetworkEditTemplate,
     {"", "OK", "Cancel", "Node:", "Node", "Links with", "Links with", "Link", "Time", "Edit types",
      "Save network", "Load network", "Create new node", "New network", "Link", "Time", "Type",
      "Type"}},
    {&kEditTypeTemplate, {"OK", "Cancel", "Types", "Type name", "Speed %", "Speed %", "Add"}},
    {&kAddNodeTemplate, {"Node name:", "Node name", "OK", "Cancel"}},
};
