// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/route_listing.h"

#include <cstdint>
#include <vector>

#include "network/network.h"
#include "platform/services.h"
#include "route/route_search.h"

int16_t ShowRoute(Network& network, int16_t fromNode, int16_t toNode, Dialog& dialog, int listId,
                  ProgressSink progress) {
  SendDlgItemMessage(dialog, listId, LB_RESETCONTENT);
  if (fromNode < 0 || fromNode >= network.nodeCount) return -1;
  if (toNode < 0 || toNode >= network.nodeCount) return -1;

  std::vector<int16_t> route;
  int16_t routeLength = 0;
  FindRoute(network, fromNode, toNode, route, routeLength, progress);
  if (routeLength == 0) return -1;

  // The route is stored last node first; the list shows it in travel order.
  for (int i = routeLength - 1; i >= 0; --i) {
    SendDlgItemMessage(dialog, listId, LB_ADDSTRING, network.nodeNames[route[i]]);
  }
  return route[0];
}
