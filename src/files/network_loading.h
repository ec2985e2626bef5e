#pragma once

#include <string>

#include "network/network.h"

class File;

// The network of the file at `path`, which `file` is open on: a GTFS feed read with the default
// options when the path ends in ".zip" in any case, a script when its last three characters are
// "scr" in any case, else a network file. Throws InputError (and std::length_error for a script
// beyond the type limit) when the file is refused.
Network ReadNetworkAt(File& file, const std::string& path);
