// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list_fillers.h"

#include <string>
#include <vector>

#include "network/network.h"
#include "platform/services.h"

namespace {

// Shows a network's node or type names in a combo box or list box. The public fillers differ only
// in the messages, names and count they pass to Fill, which empties the control first, so a refill
// leaves no old entries. `names` must hold at least `count` strings.
void Fill(Dialog& dialog, int controlId, ResetContentMessage reset, AddStringMessage add,
          const std::vector<std::string>& names, int count) {
  SendDlgItemMessage(dialog, controlId, reset);
  for (int i = 0; i < count; ++i) SendDlgItemMessage(dialog, controlId, add, names[i]);
}

}  // namespace

void FillNodeCombo(Dialog& dialog, int controlId, const Network& network) {
  Fill(dialog, controlId, CB_RESETCONTENT, CB_ADDSTRING, network.nodeNames, network.nodeCount);
}

void FillNodeList(Dialog& dialog, int controlId, const Network& network) {
  Fill(dialog, controlId, LB_RESETCONTENT, LB_ADDSTRING, network.nodeNames, network.nodeCount);
}

// With a typeCount of 0 the loop adds nothing and the control ends empty.
void FillTypeCombo(Dialog& dialog, int controlId, const Network& network) {
  Fill(dialog, controlId, CB_RESETCONTENT, CB_ADDSTRING, network.typeNames, network.typeCount);
}

void FillTypeList(Dialog& dialog, int controlId, const Network& network) {
  Fill(dialog, controlId, LB_RESETCONTENT, LB_ADDSTRING, network.typeNames, network.typeCount);
}
