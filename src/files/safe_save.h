#pragma once

#include <string>

class Network;

// Writes `network` as a network file at `path` so that a failure never leaves a half-written
// file behind. The bytes go to a new file in the target's folder, which takes the permissions
// of the file it replaces (else those a new file gets), is flushed and then renamed over the
// target; on any failure it is removed and an existing target stays as it was. A link is kept
// and the file it leads to replaced; a device or a pipe is written to as it is.
// Throws std::system_error with the system's reason when the system refuses (also for a target
// that is a folder or a file the user may not write), and std::runtime_error when the network
// holds a name the format cannot hold; then nothing is written.
void SafeSaveNetwork(const Network& network, const std::string& path);
