// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "network/network.h"
#include "timetable/direct_legs.h"
#include "timetable/timetable.h"

// "Station (label)", the station part cut to `stationRoom` characters and spaces at its end.
std::string GtfsNodeName(const std::string& station, const std::string& label, size_t stationRoom);

// A time in seconds as a link time: within 0..32767.
int16_t GtfsLinkTime(int64_t seconds);

// The direct-leg network's nodes: per station in plan order "NAME (board)", then
// "NAME (arrive)", so station s has nodes 2s and 2s + 1.
void AddLegNodes(Network& network, const StationPlan& stations);

// Its links: board(s) to arrive(t) for each of `legs` (DirectLegs) up to 32767 s, of the
// route's type; arrive(s) to board(s) with the station's quickest change, and arrive(a) to
// board(b) and to arrive(b) for each walk, of type `changeType`.
void AddLegLinks(Network& network, const Timetable& timetable, const std::vector<DirectLeg>& legs,
                 int16_t changeType);
