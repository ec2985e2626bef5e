// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "network/progress_sink.h"

class Network;
class Dialog;

// Empties list box `listId` of `dialog`, searches the quickest route from fromNode's station to
// toNode's station and lists the route's node names in travel order; the search reports its
// progress to `progress`. Returns the route's last node (the node whose distance is the
// route's time), or -1 when nothing was listed.
int16_t ShowRoute(Network& network, int16_t fromNode, int16_t toNode, Dialog& dialog, int listId,
                  ProgressSink progress = {});
