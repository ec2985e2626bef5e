// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Control ids of the new-node dialog (template "AddNode").
inline constexpr int kNodeNameField = 600;
inline constexpr int kAddNodeOk = 500;
inline constexpr int kAddNodeCancel = 501;
