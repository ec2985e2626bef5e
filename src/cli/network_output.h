// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "network/network.h"

// Writes `network` as a network file at `path` through SafeSaveNetwork: a failure leaves no
// file, or the old one as it was. The path "-" writes the bytes to standard output instead.
// Throws CliFailure (exit status 1) naming the path and the reason.
void SaveNetworkFile(const Network& network, const std::string& path);
