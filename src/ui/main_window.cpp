// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <string>

#include "network/node_names.h"
#include "platform/services.h"
#include "resources/main_window_template.h"
#include "resources/templates.h"
#include "text/name_compare.h"
#include "ui/network_edit.h"
#include "ui/program_state.h"
#include "ui/progress_bar.h"
#include "ui/route_listing.h"

// Sections: time display, station lists, commands, the procedure.

namespace {

bool IsNode(const Network& network, int16_t node) {
  return node >= 0 && node < network.nodeCount;
}

// --- Time display ---------------------------------------------------------------------------

// Shows the time of the route ending at `lastNode`, or clears the display when there is none,
// so that it never shows a number that no search produced.
void ShowRouteTime(Dialog& dialog, const Network& network, int16_t lastNode) {
  if (!IsNode(network, lastNode)) {
    SetDlgItemText(dialog, kTimeDisplay, "");
    return;
  }
  // Distances are 16-bit words shown unsigned.
  const auto seconds = static_cast<uint16_t>(network.searchDistance[lastNode]);
  SetDlgItemInt(dialog, kTimeDisplay, seconds, Signedness::Unsigned);
}

// --- Station lists --------------------------------------------------------------------------

// Selects the entry of `comboId` equal to the station of `node`; leaves the list without a
// selection when `node` is not a node of `network`.
void SelectStation(Dialog& dialog, int comboId, const Network& network, int16_t node) {
  if (!IsNode(network, node)) return;
  const std::string station = SplitNodeName(network.nodeNames[node], NamePart::Station);
  const int count = SendDlgItemMessage(dialog, comboId, CB_GETCOUNT);
  for (int index = 0; index < count; ++index) {
    if (NamesEqual(SendDlgItemMessage(dialog, comboId, CB_GETLBTEXT, index), station)) {
      SendDlgItemMessage(dialog, comboId, CB_SETCURSEL, index);
      return;
    }
  }
}

// Turns the user's choice in a station list into the index of that station's first node.
void RememberStation(const Dialog& dialog, int comboId, int16_t& node) {
  const int index = SendDlgItemMessage(dialog, comboId, CB_GETCURSEL);
  if (index < 0) return;
  const std::string station = SendDlgItemMessage(dialog, comboId, CB_GETLBTEXT, index);
  node = program.currentNetwork->FindStationNode(station);
}

// --- Commands -------------------------------------------------------------------------------

// Refills both station lists from the current network and selects the stations chosen last.
void ShowStations(Dialog& dialog) {
  const Network& network = *program.currentNetwork;
  FillStationCombo(dialog, kStartStationList, network);
  FillStationCombo(dialog, kDestinationStationList, network);
  SelectStation(dialog, kStartStationList, network, program.fromNode);
  SelectStation(dialog, kDestinationStationList, network, program.toNode);
}

void EditNetworkCommand(Dialog& dialog) {
  DialogBox(program.appInstance, kNetworkEditTemplate, &dialog, program.networkEditInstance);
  ShowStations(dialog);
  const Network& network = *program.currentNetwork;
  // The route list keeps its route. Its time still holds while that route's last node is a
  // settled node; a replaced network has settled nothing yet.
  if (!IsNode(network, program.routeEnd) || network.searchSettled[program.routeEnd] != 1)
    program.routeEnd = -1;
  ShowRouteTime(dialog, network, program.routeEnd);
}

// Lists the route with the progress bar drawn into the window while the search runs.
int16_t ListRoute(Dialog& dialog) {
  ProgressBar progressBar(dialog);
  return ShowRoute(*program.currentNetwork, program.fromNode, program.toNode, dialog, kRouteList,
                   progressBar);
}

void GoCommand(Dialog& dialog) {
  if (program.fromNode < 0 || program.toNode < 0) return;
  const WaitCursor wait;
  program.routeEnd = ListRoute(dialog);
  ShowRouteTime(dialog, *program.currentNetwork, program.routeEnd);
}

bool Command(Dialog& dialog, const DialogMessage& message) {
  switch (message.id) {
    case kEditNetworkButton:
      EditNetworkCommand(dialog);
      return true;
    case kStartStationList:
      if (message.notification != CBN_SELCHANGE) return false;
      RememberStation(dialog, kStartStationList, program.fromNode);
      return true;
    case kDestinationStationList:
      if (message.notification != CBN_SELCHANGE) return false;
      RememberStation(dialog, kDestinationStationList, program.toNode);
      return true;
    case kGoButton:
      GoCommand(dialog);
      return true;
    default:
      // The time display, the route list, IDOK and IDCANCEL among others: Enter and Escape do
      // nothing here, so the window closes only through its system menu.
      return true;
  }
}

}  // namespace

// --- The procedure --------------------------------------------------------------------------

bool MainWindowProc(Dialog& dialog, const DialogMessage& message) {
  switch (message.message) {
    case WM_INITDIALOG:
      program.mainWindow = &dialog;
      program.networkEditInstance = MakeProcInstance(NetworkEditProc, program.appInstance);
      // Empty at a plain start; a file opened from outside is listed at once.
      if (program.currentNetwork && program.currentNetwork->nodeCount > 0) ShowStations(dialog);
      return true;
    case WM_COMMAND:
      return Command(dialog, message);
    case WM_PAINT:
      // Nothing of our own to draw; a repaint covers a progress bar the search left.
      BeginPaint(dialog);
      EndPaint(dialog);
      return false;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return true;
  }
  return false;
}

void FillStationCombo(Dialog& dialog, int comboId, const Network& network) {
  SendDlgItemMessage(dialog, comboId, CB_RESETCONTENT);
  // Nodes appended since the flags were last computed have no flag yet and are not listed.
  const auto flagged = static_cast<int>(network.firstOfStation.size());
  for (int16_t i = 0; i < network.nodeCount && i < flagged; ++i) {
    if (network.firstOfStation[i] == 0) continue;
    SendDlgItemMessage(dialog, comboId, CB_ADDSTRING,
                       SplitNodeName(network.nodeNames[i], NamePart::Station));
  }
}
