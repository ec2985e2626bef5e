// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Writes `text` at `path` through SafeSaveText (a failure leaves no file, or the old one as it
// was); the path "-" writes it to standard output. Throws CliFailure (exit status 1) naming the
// path and the reason.
void SaveSideFile(std::string_view text, const std::string& path);
