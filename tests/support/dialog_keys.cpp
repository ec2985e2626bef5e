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
