// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Control ids of the network editor (template "NetworkEdit").
inline constexpr int kNodeCombo = 100;
// Rows stay unsorted, so a row's position serves as the node index.
inline constexpr int kPartnerList = 101;
inline constexpr int kLinkBox = 102;
inline constexpr int kTimeField = 103;
inline constexpr int kCreateNodeButton = 104;
inline constexpr int kTypeCombo = 105;
inline constexpr int kEditTypesButton = 200;
inline constexpr int kNewNetworkButton = 300;
inline constexpr int kSaveNetworkButton = 301;
inline constexpr int kLoadNetworkButton = 302;
// The template makes this the default push button; Cancel is a plain one with its own id.
inline constexpr int kNetworkEditOk = 500;
inline constexpr int kNetworkEditCancel = 501;
