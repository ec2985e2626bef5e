// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Control ids of the route planner window (template "MainWindow").
inline constexpr int kEditNetworkButton = 1000;
inline constexpr int kStartStationList = 1001;
inline constexpr int kDestinationStationList = 1002;
inline constexpr int kTimeDisplay = 1003;
inline constexpr int kRouteList = 1004;
inline constexpr int kGoButton = 1005;
