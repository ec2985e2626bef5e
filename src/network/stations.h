// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A name folded with FoldNameChar: two names are equal by NamesEqual exactly when their folded
// forms are equal byte for byte, so folded names can key hash tables.
std::string FoldName(std::string_view name);
