// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/add_node.h"

#include <cassert>
#include <string>

#include "network/network.h"
#include "platform/services.h"
#include "resources/add_node_template.h"
#include "ui/program_state.h"

namespace {

// Names are read into 100-byte buffers: at most 98 characters are taken from the field.
constexpr int kNameBuffer = 99;

void AppendTypedNode(Dialog& dialog) {
  assert(program.currentNetwork && "the new-node dialog runs on a current network");
  Network& network = *program.currentNetwork;
  // A network holds at most Network::maxNodes nodes.
  if (network.nodeCount >= Network::maxNodes) {
    MessageBox(&dialog,
               "The network already holds " + std::to_string(Network::maxNodes) +
                   " nodes, as many as it can take. No node was added.",
               "Create New Node", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  network.AppendNode(GetDlgItemText(dialog, kNodeNameField, kNameBuffer));
}

}  // namespace

bool AddNodeProc(Dialog& dialog, const DialogMessage& message) {
  if (message.message != WM_COMMAND) return false;
  switch (message.id) {
    case kAddNodeOk:
      AppendTypedNode(dialog);
      EndDialog(dialog, 0);
      return true;
    case kAddNodeCancel:
      EndDialog(dialog, 0);
      return true;
    default:
      return false;
  }
}
