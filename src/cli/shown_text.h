// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Text from outside (a file's names and ids, a reader's message quoting them) as it may be
// printed on a terminal: every control character (below 0x20, and 0x7F) as \xHH, so that an
// escape sequence in a feed cannot move the cursor, recolour or retitle the terminal.
std::string ShownText(std::string_view text);
