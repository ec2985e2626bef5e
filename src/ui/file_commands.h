// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

class Network;

// The Open and Save commands of the network editor, with their file dialogs. The dialogs and
// messages belong to `owner`. Paths are used as chosen; names are not lower-cased.

// The dialogs' filters: network files, scripts and GTFS feeds for Open, network files for Save.
const std::vector<FileFilter>& OpenFilter();
const std::vector<FileFilter>& SaveFilter();

// Ask for a file; `path` holds the initial name on entry and the chosen path on return, and is
// left as it was when the user cancels. The default extension is the first pattern without its
// "*.".
void ChooseOpenPath(Dialog* owner, std::string& path, std::string_view title,
                    const std::vector<FileFilter>& filter);
void ChooseSavePath(Dialog* owner, std::string& path, std::string_view title,
                    const std::vector<FileFilter>& filter);

// The network of the network file, script or GTFS feed at `path` (told apart by its ending; a
// feed is read with the default options under the wait cursor), or
// null when it cannot be read or is refused; a message box of the Open command, owned by
// `owner`, then names the file and the problem. Only a regular file is read: a pipe or a device
// is refused at once instead of holding the program, and a file too large for memory is
// refused with what it would need.
std::unique_ptr<Network> ReadNetworkFile(Dialog* owner, const std::string& path);

// The network read from a chosen network file or script (ReadNetworkFile), or null when the
// user cancelled or the file cannot be read or is refused.
std::unique_ptr<Network> OpenCommand(Dialog* owner);

// Writes `network` to a chosen file. The file is written beside the target under a temporary
// name and renamed over it only when every byte is written and flushed, so a failed save
// leaves an existing file as it was; it beeps and says why. A cancelled dialog beeps.
void SaveCommand(Dialog* owner, const Network& network);
