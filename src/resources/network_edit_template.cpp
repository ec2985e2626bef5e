// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/network_edit_template.h"

#include "resources/templates.h"

namespace {

// Node and type lists never sort: a position is a node or type index.
constexpr uint32_t kIndexCombo = kDropDownList | kHasStrings | kVScrollAlways;
// No sort style is set here either, so inserting an entry must not reorder the rows, or a selected
// position would name the wrong node.
constexpr uint32_t kIndexList =
    kNotify | kHasStrings | kVScrollAlways | kBorder | kTabStop | kGroup;

// Each row gives kind, id, text, x, y, width and height, then optional style, alignment and a name
// for controls without a text of their own. Id -1 is shared by the labels and frames, so it cannot
// single one out. Moving a file button means checking the panel: it spans x 146 to 218 and y 36 to
// 94, and the buttons span 151 to 213 and 41 to 89, a margin of 5 all round.
constexpr ControlTemplate kControls[] = {
    // The black panel behind the three file buttons.
    {ControlKind::FrameRect, -1, "", 146, 36, 72, 58},
    {ControlKind::DefPushButton, kNetworkEditOk, "OK", 183, 97, 35, 14, kTabStop},
    {ControlKind::PushButton, kNetworkEditCancel, "Cancel", 145, 97, 35, 14, kTabStop},
    {ControlKind::Static, -1, "Node:", 0, 5, 22, 10, kNoStyle, TextAlign::Right},
    {ControlKind::ComboBox, kNodeCombo, "", 26, 3, 115, 93, kIndexCombo, TextAlign::Left, "Node"},
    {ControlKind::ListBox, kPartnerList, "", 9, 28, 128, 57, kIndexList, TextAlign::Left,
     "Links with"},
    {ControlKind::GroupBox, -1, "Links with", 4, 16, 137, 95, kGroup},
    {ControlKind::AutoCheckBox, kLinkBox, "", 9, 95, 8, 14, kTabStop, TextAlign::Left, "Link"},
    {ControlKind::Edit, kTimeField, "", 109, 96, 28, 12, kBorder | kTabStop | kGroup | kAutoHScroll,
     TextAlign::Left, "Time"},
    {ControlKind::PushButton, kEditTypesButton, "Edit types", 146, 19, 72, 14, kTabStop},
    {ControlKind::PushButton, kSaveNetworkButton, "Save network", 151, 58, 62, 14, kTabStop},
    {ControlKind::PushButton, kLoadNetworkButton, "Load network", 151, 75, 62, 14, kTabStop},
    {ControlKind::PushButton, kCreateNodeButton, "Create new node", 146, 3, 72, 12, kTabStop},
    {ControlKind::PushButton, kNewNetworkButton, "New network", 151, 41, 62, 14, kTabStop},
    {ControlKind::Static, -1, "Link", 9, 86, 16, 10},
    {ControlKind::Static, -1, "Time", 106, 86, 31, 10, kNoStyle, TextAlign::Right},
    {ControlKind::Static, -1, "Type", 23, 86, 80, 9, kNoStyle, TextAlign::Center},
    {ControlKind::ComboBox, kTypeCombo, "", 23, 96, 80, 100, kIndexCombo, TextAlign::Left, "Type"},
};

}  // namespace

// A const object at namespace scope is local to its file by default; extern lets
// FindDialogTemplate take its address from another one.
extern const DialogTemplate kNetworkEditTemplate = {
    "NetworkEdit", "Edit Network", 10, 35, 221, 114, kCaption | kModalFrame, kControls};
