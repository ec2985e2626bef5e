// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/main_window_template.h"

#include "resources/templates.h"

namespace {

constexpr uint32_t kStationList = kDropDownList | kHasStrings | kSorted | kVScroll | kTabStop;

constexpr ControlTemplate kControls[] = {
    {ControlKind::PushButton, kEditNetworkButton, "&Edit network", 3, 3, 59, 12, kTabStop},
    {ControlKind::ComboBox, kStartStationList, "", 66, 3, 88, 131, kStationList, TextAlign::Left,
     "From"},
    {ControlKind::ComboBox, kDestinationStationList, "", 158, 3, 88, 131, kStationList,
     TextAlign::Left, "To"},
    {ControlKind::Static, kTimeDisplay, "Time", 292, 3, 20, 13, kNoStyle, TextAlign::Right},
    // The route list keeps travel order, so it must not sort.
    {ControlKind::ListBox, kRouteList, "", 4, 20, 308, 176,
     kNotify | kHasStrings | kVScrollAlways | kBorder, TextAlign::Left, "Route"},
    {ControlKind::PushButton, kGoButton, "Go", 250, 3, 16, 12, kTabStop},
    {ControlKind::Static, -1, "Time (s)", 268, 3, 25, 13},
};

}  // namespace

// No default push button: Enter sends IDOK, which the window ignores.
extern const DialogTemplate kMainWindowTemplate = {
    "MainWindow", "Linwerk", 3, 13, 316, 200, kCaption | kSysMenu | kMinimizeBox | kModalFrame,
    kControls};
