#pragma once

#include <string>

#include "network/network.h"

// Writes `network` as a network file at `path`. The bytes go to a new file beside the target,
// which is flushed and then renamed over it, so that a failure leaves no file or the old one as
// it was. Throws CliFailure (exit status 1) naming the path and the reason.
void SaveNetworkFile(const Network& network, const std::string& path);
