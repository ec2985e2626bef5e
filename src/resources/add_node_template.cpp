// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/add_node_template.h"

#include "resources/templates.h"

namespace {

// Describes the new-node dialog as constant data: a label and name field above two buttons,
// gathered into kAddNodeTemplate. OK is listed before Cancel although it stands to the right of it
// (x 99 against 64).
constexpr ControlTemplate kControls[] = {
    {ControlKind::Static, -1, "Node name:", 2, 2, 49, 10},
    {ControlKind::Edit, kNodeNameField, "", 3, 13, 127, 14,
     kBorder | kTabStop | kGroup | kAutoHScroll, TextAlign::Left, "Node name"},
    {ControlKind::DefPushButton, kAddNodeOk, "OK", 99, 31, 31, 14, kTabStop},
    {ControlKind::PushButton, kAddNodeCancel, "Cancel", 64, 31, 32, 14, kTabStop},
};

}  // namespace

extern const DialogTemplate kAddNodeTemplate = {
    "AddNode", "Create New Node", 51, 43, 133, 48, kCaption | kModalFrame, kControls};
