// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

class File;
class Network;

// Writes `network` as a network file at `path` so that a failure never leaves a half-written
// file behind. The bytes go to a new file in the target's folder, which takes the permission
// bits (0777, never set-user-id and the like) of the file it replaces, else those a new file
// gets, and keeps its owner and group where the saver may set them; it is flushed and then
// renamed over the target. On any failure it is removed and an existing target stays as it was.
// The temporary file is locked (flock) while it is written. Temporary files of the same target
// that saves of processes no longer running left behind are removed first: only regular files
// of the saving user whose name is exactly a temporary name and that no save holds locked. A link
// is kept and the file it leads to replaced, or created when it does not exist yet; a loop of links
// is refused. A device or a pipe is written to as it is; a pipe that nobody reads is refused at
// once instead of waiting for a reader. Throws std::system_error with the system's reason when the
// system refuses (also for a target that is a folder or a file the user may not write), and
// std::runtime_error when the network holds a name the format cannot hold; then nothing is written.
void SafeSaveNetwork(const Network& network, const std::string& path);

// Writes `text` at `path` the same way, for the files that go beside a network file.
void SafeSaveText(std::string_view text, const std::string& path);

// Writes at `path` what `write` writes to the file it is given, the same way; `write` throws
// std::runtime_error when it cannot (with errno set where the system refused).
using FileWriter = std::function<void(File&)>;
void SafeSave(const std::string& path, const FileWriter& write);

// Makes a write to a pipe that nobody reads any more, or beyond the file-size limit, fail like
// any other write (EPIPE, EFBIG) instead of ending the process without a word, so that a save
// can say why it failed. Both programs call it once at start-up.
void IgnoreWriteSignals();
