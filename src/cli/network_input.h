#pragma once

#include <string>

#include "network/network.h"

// The network of a network file, of a script when the path's last three characters are "scr"
// in any case, or of a GTFS feed (default options) when it ends in ".zip". Throws CliFailure (exit
// status 1) naming the path when the file cannot be opened or read, or is refused; the message then
// carries the reader's own text.
Network LoadNetwork(const std::string& path);

// The network of the script at `path`, whatever the path's ending.
Network ImportScriptFile(const std::string& path);
