// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/dialog_keys.h"

#include "platform/messages.h"
#include "resources/add_node_template.h"
#include "resources/edit_type_template.h"
#include "resources/main_window_template.h"
#include "resources/network_edit_template.h"
#include "resources/templates.h"

const std::vector<TabOrder> kTabOrders = {
    {&kMainWindowTemplate,
     {kEditNetworkButton, kStartStationList, kDestinationStationList, kGoButton}},
    // The Node and Type combos have no tab stop.
    {&kNetworkEditTemplate,
     {kNetworkEditOk, kNetworkEditCancel, kPartnerList, kLinkBox, kTimeField, kEditTypesButton,
      kSaveNetworkButton, kLoadNetworkButton, kCreateNodeButton, kNewNetworkButton}},
    {&kEditTypeTemplate,
     {kEditTypeOk, kEditTypeCancel, kTypeList, kTypeNameField, kTypeSpeedField, kAddTypeButton}},
    {&kAddNodeTemplate, {kNodeNameField, kAddNodeOk, kAddNodeCancel}},
};

const std::vector<EnterCase> kEnterCases = {
    // No default button: from anything but a push button Enter sends IDOK.
    {&kMainWindowTemplate, kEditNetworkButton, kEditNetworkButton},
    {&kMainWindowTemplate, kGoButton, kGoButton},
    {&kMainWindowTemplate, kStartStationList, IDOK},
    {&kMainWindowTemplate, kRouteList, IDOK},  // no tab stop, but a click focuses it
    {&kNetworkEditTemplate, kNetworkEditOk, kNetworkEditOk},
    {&kNetworkEditTemplate, kNetworkEditCancel, kNetworkEditCancel},
    {&kNetworkEditTemplate, kNewNetworkButton, kNewNetworkButton},
    {&kNetworkEditTemplate, kEditTypesButton, kEditTypesButton},
    {&kNetworkEditTemplate, kCreateNodeButton, kCreateNodeButton},
    {&kNetworkEditTemplate, kSaveNetworkButton, kSaveNetworkButton},
    {&kNetworkEditTemplate, kLoadNetworkButton, kLoadNetworkButton},
    {&kNetworkEditTemplate, kNodeCombo, kNetworkEditOk},
    {&kNetworkEditTemplate, kPartnerList, kNetworkEditOk},
    {&kNetworkEditTemplate, kLinkBox, kNetworkEditOk},
    {&kNetworkEditTemplate, kTimeField, kNetworkEditOk},
    {&kNetworkEditTemplate, kTypeCombo, kNetworkEditOk},
    {&kEditTypeTemplate, kEditTypeCancel, kEditTypeCancel},
    {&kEditTypeTemplate, kAddTypeButton, kAddTypeButton},
    {&kEditTypeTemplate, kTypeList, kEditTypeOk},
    {&kEditTypeTemplate, kTypeNameField, kEditTypeOk},
    {&kEditTypeTemplate, kTypeSpeedField, kEditTypeOk},
    {&kAddNodeTemplate, kNodeNameField, kAddNodeOk},
    {&kAddNodeTemplate, kAddNodeCancel, kAddNodeCancel},
    {&kAddNodeTemplate, kAddNodeOk, kAddNodeOk},
};

// The groups: the route planner window is one group; the editor has four ([panel, OK, Cancel,
// "Node:", Node combo], [link list], [group box, Link box], [Time field ... Type combo]); the
// type editor four ([OK, Cancel], [type list], [name field, "Speed %"], [speed field, Add]);
// the new-node dialog two ([label], [name field, OK, Cancel]).
const std::vector<ArrowCase> kArrowCases = {
    {&kMainWindowTemplate, kEditNetworkButton, DialogKey::Right, kStartStationList},
    {&kMainWindowTemplate, kEditNetworkButton, DialogKey::Down, kStartStationList},
    // Round the group backwards, past the last static.
    {&kMainWindowTemplate, kEditNetworkButton, DialogKey::Left, kGoButton},
    // The route list has no tab stop; the arrow keys reach it from "Go".
    {&kMainWindowTemplate, kGoButton, DialogKey::Up, kRouteList},
    {&kMainWindowTemplate, kGoButton, DialogKey::Left, kRouteList},
    {&kMainWindowTemplate, kGoButton, DialogKey::Down, kEditNetworkButton},
    {&kMainWindowTemplate, kStartStationList, DialogKey::Down, kStartStationList, false},
    {&kMainWindowTemplate, kRouteList, DialogKey::Up, kRouteList, false},
    // The Node combo has no tab stop; it is in the group of OK and Cancel.
    {&kNetworkEditTemplate, kNetworkEditOk, DialogKey::Right, kNetworkEditCancel},
    {&kNetworkEditTemplate, kNetworkEditCancel, DialogKey::Down, kNodeCombo},
    {&kNetworkEditTemplate, kNetworkEditOk, DialogKey::Up, kNodeCombo},
    {&kNetworkEditTemplate, kNodeCombo, DialogKey::Down, kNodeCombo, false},
    {&kNetworkEditTemplate, kLinkBox, DialogKey::Down, kLinkBox},  // alone in its group
    {&kNetworkEditTemplate, kLinkBox, DialogKey::Up, kLinkBox},
    // The Type combo has no tab stop; it ends the group that the Time field begins.
    {&kNetworkEditTemplate, kNewNetworkButton, DialogKey::Down, kTypeCombo},
    {&kNetworkEditTemplate, kEditTypesButton, DialogKey::Up, kTimeField},
    {&kNetworkEditTemplate, kEditTypesButton, DialogKey::Right, kSaveNetworkButton},
    {&kNetworkEditTemplate, kCreateNodeButton, DialogKey::Left, kLoadNetworkButton},
    {&kNetworkEditTemplate, kTimeField, DialogKey::Down, kTimeField, false},
    {&kNetworkEditTemplate, kTypeCombo, DialogKey::Up, kTypeCombo, false},
    {&kEditTypeTemplate, kEditTypeOk, DialogKey::Right, kEditTypeCancel},
    {&kEditTypeTemplate, kEditTypeCancel, DialogKey::Down, kEditTypeOk},
    {&kEditTypeTemplate, kAddTypeButton, DialogKey::Left, kTypeSpeedField},
    {&kEditTypeTemplate, kAddTypeButton, DialogKey::Down, kTypeSpeedField},
    {&kEditTypeTemplate, kTypeList, DialogKey::Down, kTypeList, false},
    {&kAddNodeTemplate, kAddNodeOk, DialogKey::Right, kAddNodeCancel},
    {&kAddNodeTemplate, kAddNodeCancel, DialogKey::Down, kNodeNameField},
    {&kAddNodeTemplate, kAddNodeOk, DialogKey::Left, kNodeNameField},
    {&kAddNodeTemplate, kNodeNameField, DialogKey::Right, kNodeNameField, false},
};

const char* KeyName(DialogKey key) {
  switch (key) {
    case DialogKey::Enter:
      return "Enter";
    case DialogKey::Escape:
      return "Escape";
    case DialogKey::Tab:
      return "Tab";
    case DialogKey::BackTab:
      return "BackTab";
    case DialogKey::Left:
      return "Left";
    case DialogKey::Right:
      return "Right";
    case DialogKey::Up:
      return "Up";
    case DialogKey::Down:
      return "Down";
  }
  return "?";
}
