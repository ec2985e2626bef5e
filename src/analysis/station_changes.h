// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

class Network;

// Per station of ListStations(after): the mean of (time in `after` - time in `before`) of its
// quickest times to every other station that both networks hold, over the pairs with a route in
// both; NaN for a station that `before` lacks or without such a pair. Stations are matched by
// name as everywhere; one search per station in each network, on `threads` threads.
std::vector<double> MeanStationChanges(const Network& before, const Network& after, int threads);
