// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "network/network.h"

// The network of a network file, of a GTFS feed (default options) when the path ends in ".zip",
// or of a script when the path's last three characters are
// "scr" in any case. Throws CliFailure (exit status 1) naming the path when the file cannot be
// opened or read, or is refused; the message then carries the reader's own text. The path "-"
// is the standard input; pipes are read like files.
Network LoadNetworkOrFail(const std::string& path);

// The network of the script at `path`, whatever the path's ending; fails as LoadNetworkOrFail.
Network ImportScriptOrFail(const std::string& path);
