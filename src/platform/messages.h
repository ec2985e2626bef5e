// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class Dialog;

// The messages a dialog procedure receives, with typed parameters.
enum class MessageId { InitDialog, Command, Paint, Close };
inline constexpr MessageId WM_INITDIALOG = MessageId::InitDialog;
inline constexpr MessageId WM_COMMAND = MessageId::Command;
inline constexpr MessageId WM_PAINT = MessageId::Paint;
inline constexpr MessageId WM_CLOSE = MessageId::Close;

// Notification codes of WM_COMMAND.
using Notification = uint16_t;
inline constexpr Notification BN_CLICKED = 0;
inline constexpr Notification LBN_SELCHANGE = 1;
inline constexpr Notification CBN_SELCHANGE = 1;
inline constexpr Notification EN_UPDATE = 0x0400;

// The platform's own command ids: Enter without a default button, and Escape.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

struct DialogMessage {
  MessageId message;
  int id = 0;                              // WM_COMMAND: the control id
  Notification notification = BN_CLICKED;  // WM_COMMAND: the notification code
};

// Returns true for what it handles.
using DialogProc = bool (*)(Dialog& dialog, const DialogMessage& message);
