// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class Network;

// Writes `network` as a network file at `path` so that a failure never leaves a half-written
// file behind. The bytes go to a new file in the target's folder, which takes the permission
// bits (0777, never set-user-id and the like) of the file it replaces, else those a new file
// gets, and keeps its owner and group where the saver may set them; it is flushed and then
// renamed over the target. On any failure it is removed and an existing target stays as it was.
// Temporary files of the same target that saves of processes no longer running left behind
// are removed first. A link is kept and the file it leads to replaced, or created when it does
// not exist yet; a loop of links is refused. A device or a pipe is written to as it is; a pipe
// that nobody reads is refused at once instead of waiting for a reader.
// Throws std::system_error with the system's reason when the system refuses (also for a target
// that is a folder or a file the user may not write), and std::runtime_error when the network
// holds a name the format cannot hold; then nothing is written.
void SafeSaveNetwork(const Network& network, const std::string& path);

// Makes a write to a pipe that nobody reads any more, or beyond the file-size limit, fail like
// any other write (EPIPE, EFBIG) instead of ending the process without a word, so that a save
// can say why it failed. Both programs call it once at start-up.
void IgnoreWriteSignals();
