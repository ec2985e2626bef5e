// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Control ids of the type editor (template "EditType").
inline constexpr int kTypeList = 100;
inline constexpr int kTypeNameField = 101;
inline constexpr int kTypeSpeedField = 102;
inline constexpr int kAddTypeButton = 103;
inline constexpr int kEditTypeOk = 500;
inline constexpr int kEditTypeCancel = 501;
