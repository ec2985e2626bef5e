// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/route_listing.h"

#include <cstdint>
#include <vector>

#include "analysis/route_answer.h"
#include "network/network.h"
#include "platform/services.h"

// The list box is emptied before the node numbers are checked, so each return of -1 leaves an
// empty list instead of the route shown before. A -1 or a number beyond the current network's
// nodes stops at the range checks, before the search can use it as an index.
int16_t ShowRoute(Network& network, int16_t fromNode, int16_t toNode, Dialog& dialog, int listId,
                  ProgressSink progress) {
  SendDlgItemMessage(dialog, listId, LB_RESETCONTENT);
  if (fromNode < 0 || fromNode >= network.nodeCount) return -1;
  if (toNode < 0 || toNode >= network.nodeCount) return -1;

  const RouteAnswer route = AnswerRoute(network, fromNode, toNode, {}, progress);
  if (!route.found()) return -1;
  for (const int16_t node : route.nodes) {
    SendDlgItemMessage(dialog, listId, LB_ADDSTRING, network.nodeNames[node]);
  }
  return route.nodes.back();
}
