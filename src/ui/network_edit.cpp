// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/network_edit.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>

#include "network/network.h"
#include "platform/services.h"
#include "resources/network_edit_template.h"
#include "resources/templates.h"
#include "ui/add_node.h"
#include "ui/edit_type.h"
#include "ui/file_commands.h"
#include "ui/list_fillers.h"
#include "ui/program_state.h"

// Sections: the edited link / ShowLink / the commands / the procedure.

namespace {

// --- The edited link ---------------------------------------------------------------------

Network& Current() {
  assert(program.currentNetwork && "the editor runs on a current network");
  return *program.currentNetwork;
}

// Both indexes name nodes of the current network; only then is the link entry read or written.
bool LinkInRange(const Network& network) {
  return program.currentNode >= 0 && program.currentNode < network.nodeCount &&
         program.partnerNode >= 0 && program.partnerNode < network.nodeCount;
}

int16_t LinkTime(const Network& network) {
  return network.linkTime[program.currentNode][program.partnerNode];
}
int16_t LinkType(const Network& network) {
  return network.linkType[program.currentNode][program.partnerNode];
}

// 16-bit two's complement negation: -32768 and 0 stay as they are.
int16_t Negate(int16_t value) {
  return static_cast<int16_t>(-static_cast<int>(value));
}

// Sets fieldsUpdating around the editor's own writes, so the EN_UPDATE the Time field sends
// before SetDlgItemInt returns is not taken for the user's typing.
// Nested uses keep the flag set until the outermost ends.
class FieldsUpdate {
 public:
  FieldsUpdate() : previous_(program.fieldsUpdating) { program.fieldsUpdating = 1; }
  ~FieldsUpdate() { program.fieldsUpdating = previous_; }
  FieldsUpdate(const FieldsUpdate&) = delete;
  FieldsUpdate& operator=(const FieldsUpdate&) = delete;

 private:
  int16_t previous_;
};

// The Time field shows a 16-bit time as an unsigned number.
void WriteTime(Dialog& dialog, int16_t time) {
  FieldsUpdate update;
  SetDlgItemInt(dialog, kTimeField, static_cast<uint16_t>(time), Signedness::Unsigned);
}

void EnableLinkFields(Dialog& dialog, bool enable) {
  EnableWindow(dialog, kTimeField, enable);
  EnableWindow(dialog, kTypeCombo, enable);
}

void FillAllLists(Dialog& dialog) {
  const Network& network = Current();
  FillNodeCombo(dialog, kNodeCombo, network);
  FillNodeList(dialog, kPartnerList, network);
  FillTypeCombo(dialog, kTypeCombo, network);
}

// --- The commands --------------------------------------------------------------------------

void InitDialog(Dialog& dialog) {
  program.addNodeInstance = MakeProcInstance(AddNodeProc, program.appInstance);
  program.editTypeInstance = MakeProcInstance(EditTypeProc, program.appInstance);
  FillAllLists(dialog);
}

void ChooseNode(Dialog& dialog) {
  program.currentNode = static_cast<int16_t>(SendDlgItemMessage(dialog, kNodeCombo, CB_GETCURSEL));
  ShowLink(dialog);
}

void ChoosePartner(Dialog& dialog) {
  program.partnerNode =
      static_cast<int16_t>(SendDlgItemMessage(dialog, kPartnerList, LB_GETCURSEL));
  ShowLink(dialog);
}

// The box has already toggled its own mark; the link's time changes sign and is kept.
void ClickLinkBox(Dialog& dialog) {
  Network& network = Current();
  if (!LinkInRange(network)) return;
  const int16_t time = Negate(LinkTime(network));
  network.SetLinkTime(program.currentNode, program.partnerNode, time);
  const bool removed = time < 0;
  EnableLinkFields(dialog, !removed);
  WriteTime(dialog, removed ? Negate(time) : time);
}

// Every change of the field's text is stored at once and the stored value written back, so the
// field always shows what the link holds.
void EditTime(Dialog& dialog) {
  if (program.fieldsUpdating) return;
  Network& network = Current();
  if (!LinkInRange(network)) return;
  const auto time = static_cast<int16_t>(GetDlgItemInt(dialog, kTimeField, Signedness::Unsigned));
  network.SetLinkTime(program.currentNode, program.partnerNode, time);
  WriteTime(dialog, time);
}

void ChooseType(Dialog& dialog) {
  if (program.fieldsUpdating) return;
  Network& network = Current();
  if (!LinkInRange(network)) return;
  network.SetLinkType(program.currentNode, program.partnerNode,
                      static_cast<int16_t>(SendDlgItemMessage(dialog, kTypeCombo, CB_GETCURSEL)));
}

void CreateNode(Dialog& dialog) {
  DialogBox(program.appInstance, kAddNodeTemplate, &dialog, program.addNodeInstance);
  const Network& network = Current();
  FillNodeCombo(dialog, kNodeCombo, network);
  FillNodeList(dialog, kPartnerList, network);
}

void EditTypes(Dialog& dialog) {
  DialogBox(program.appInstance, kEditTypeTemplate, &dialog, program.editTypeInstance);
  FillTypeCombo(dialog, kTypeCombo, Current());
}

void NewNetwork(Dialog& dialog) {
  // The old network goes before the new one is made.
  program.currentNetwork.reset();
  program.currentNetwork = std::make_unique<Network>();
  program.partnerNode = 0;
  program.currentNode = 0;
  FillAllLists(dialog);
}

// The file dialogs and messages belong to the editor.
void LoadNetwork(Dialog& dialog) {
  std::unique_ptr<Network> loaded = OpenCommand(&dialog);
  // Only a complete network replaces the current one.
  if (loaded) program.currentNetwork = std::move(loaded);
  FillAllLists(dialog);
}

void SaveNetwork(Dialog& dialog) {
  SaveCommand(&dialog, Current());
}

void Close(Dialog& dialog) {
  Current().MarkFirstOfStation();
  EndDialog(dialog, 0);
}

// --- The procedure -------------------------------------------------------------------------

// Runs `action` when the notification is the one the control reacts to; FALSE otherwise.
bool On(Notification expected, const DialogMessage& message, void (*action)(Dialog&),
        Dialog& dialog) {
  if (message.notification != expected) return false;
  action(dialog);
  return true;
}

bool Command(Dialog& dialog, const DialogMessage& message) {
  switch (message.id) {
    case kNodeCombo:
      return On(CBN_SELCHANGE, message, ChooseNode, dialog);
    case kPartnerList:
      return On(LBN_SELCHANGE, message, ChoosePartner, dialog);
    case kTimeField:
      return On(EN_UPDATE, message, EditTime, dialog);
    case kTypeCombo:
      return On(CBN_SELCHANGE, message, ChooseType, dialog);
    case kLinkBox:
      ClickLinkBox(dialog);
      return true;
    case kCreateNodeButton:
      CreateNode(dialog);
      return true;
    case kEditTypesButton:
      EditTypes(dialog);
      return true;
    case kNewNetworkButton:
      NewNetwork(dialog);
      return true;
    case kSaveNetworkButton:
      SaveNetwork(dialog);
      return true;
    case kLoadNetworkButton:
      LoadNetwork(dialog);
      return true;
    case kNetworkEditOk:
    case kNetworkEditCancel:
      Close(dialog);
      return true;
    default:
      return false;
  }
}

}  // namespace

void ShowLink(Dialog& dialog) {
  Network& network = Current();
  const bool inRange = LinkInRange(network);
  const bool exists = inRange && LinkTime(network) >= 0;
  CheckDlgButton(dialog, kLinkBox, exists ? 1 : 0);
  EnableLinkFields(dialog, exists);
  // With an index beyond the network the fields keep what they show.
  if (!inRange) return;
  FieldsUpdate update;
  SendDlgItemMessage(dialog, kTypeCombo, CB_SETCURSEL, LinkType(network));
  const int16_t time = LinkTime(network);
  WriteTime(dialog, exists ? time : Negate(time));
}

bool NetworkEditProc(Dialog& dialog, const DialogMessage& message) {
  switch (message.message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      return true;
    case WM_COMMAND:
      return Command(dialog, message);
    default:
      return false;
  }
}
