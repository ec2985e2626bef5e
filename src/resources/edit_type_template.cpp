// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/edit_type_template.h"

#include "resources/templates.h"

namespace {

constexpr ControlTemplate kControls[] = {
    {ControlKind::DefPushButton, kEditTypeOk, "OK", 99, 62, 31, 14, kTabStop},
    {ControlKind::PushButton, kEditTypeCancel, "Cancel", 64, 62, 32, 14, kTabStop},
    // Not sorted: a position is a type index.
    {ControlKind::ListBox, kTypeList, "", 4, 4, 126, 46,
     kNotify | kHasStrings | kVScrollAlways | kBorder | kTabStop | kGroup, TextAlign::Left,
     "Types"},
    {ControlKind::Edit, kTypeNameField, "", 3, 47, 72, 12,
     kBorder | kTabStop | kGroup | kAutoHScroll, TextAlign::Left, "Type name"},
    {ControlKind::Static, -1, "Speed %", 75, 49, 29, 11, kNoStyle, TextAlign::Right},
    // No horizontal scrolling: the speed field takes only as much text as it can show.
    {ControlKind::Edit, kTypeSpeedField, "", 106, 47, 24, 12, kBorder | kTabStop | kGroup,
     TextAlign::Left, "Speed %"},
    {ControlKind::PushButton, kAddTypeButton, "Add", 4, 62, 28, 14, kTabStop},
};

}  // namespace

extern const DialogTemplate kEditTypeTemplate = {
    "EditType", "Edit Types", 51, 43, 133, 79, kCaption | kModalFrame, kControls};
