// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/edit_type.h"

#include <cassert>
#include <cstdint>
#include <limits>
#include <string>

#include "network/network.h"
#include "platform/services.h"
#include "resources/edit_type_template.h"
#include "ui/list_fillers.h"
#include "ui/program_state.h"

namespace {

// Names are read into 100-byte buffers: at most 98 characters are taken from a field.
constexpr int kNameBuffer = 99;

Network& Current() {
  assert(program.currentNetwork && "the type editor runs on a current network");
  return *program.currentNetwork;
}

bool TypeInRange(const Network& network) {
  return program.currentType >= 0 && program.currentType < network.typeCount;
}

std::string ReadName(const Dialog& dialog) {
  return GetDlgItemText(dialog, kTypeNameField, kNameBuffer);
}

uint16_t ReadSpeed(const Dialog& dialog) {
  return static_cast<uint16_t>(GetDlgItemInt(dialog, kTypeSpeedField, Signedness::Unsigned));
}

void ShowType(Dialog& dialog, const Network& network) {
  SetDlgItemText(dialog, kTypeNameField, network.typeNames[program.currentType]);
  SetDlgItemInt(dialog, kTypeSpeedField, network.typeSpeed[program.currentType],
                Signedness::Unsigned);
}

void InitDialog(Dialog& dialog) {
  const Network& network = Current();
  FillTypeList(dialog, kTypeList, network);
  // The fields stay empty when currentType is beyond a replaced network's types.
  if (!TypeInRange(network)) return;
  SendDlgItemMessage(dialog, kTypeList, LB_SETCURSEL, program.currentType);
  ShowType(dialog, network);
}

// The fields are stored into the type they stood for before the selection moves on. The list
// is not refilled, so a renamed entry shows its old name until the next fill.
void SelectType(Dialog& dialog) {
  Network& network = Current();
  if (!TypeInRange(network)) return;
  network.typeNames[program.currentType] = ReadName(dialog);
  network.typeSpeed[program.currentType] = ReadSpeed(dialog);
  program.currentType = static_cast<int16_t>(SendDlgItemMessage(dialog, kTypeList, LB_GETCURSEL));
  if (!TypeInRange(network)) return;
  ShowType(dialog, network);
}

// The fields now stand for the new type; the type selected before keeps its values.
void AddType(Dialog& dialog) {
  Network& network = Current();
  // The type count is 16-bit; a network file may already hold that many types.
  constexpr int kMaxTypes = std::numeric_limits<int16_t>::max();
  if (network.typeCount >= kMaxTypes) {
    MessageBox(&dialog,
               "The network already holds " + std::to_string(kMaxTypes) +
                   " types, as many as it can take. No type was added.",
               "Edit Types", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  network.AppendType(ReadName(dialog), ReadSpeed(dialog));
  program.currentType = static_cast<int16_t>(network.typeCount - 1);
  FillTypeList(dialog, kTypeList, network);
  SendDlgItemMessage(dialog, kTypeList, LB_SETCURSEL, program.currentType);
}

bool Command(Dialog& dialog, const DialogMessage& message) {
  switch (message.id) {
    case kTypeList:
      if (message.notification != LBN_SELCHANGE) return false;
      SelectType(dialog);
      return true;
    case kAddTypeButton:
      AddType(dialog);
      return true;
    // The fields are not stored: what was typed since the last selection is dropped.
    case kEditTypeOk:
    case kEditTypeCancel:
      EndDialog(dialog, 0);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool EditTypeProc(Dialog& dialog, const DialogMessage& message) {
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
