#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

// The Open and Save commands of the network editor, with their file dialogs. Both dialogs
// belong to mainWindow. Paths are used as chosen; names are not lower-cased.

// The dialogs' filters: network files, scripts and GTFS feeds for Open, network files for Save.
const std::vector<FileFilter>& OpenFilter();
const std::vector<FileFilter>& SaveFilter();

// Ask for a file; `path` holds the initial name on entry and the chosen path on return, and is
// left as it was when the user cancels. The default extension is the first pattern without its
// "*.".
void ChooseOpenPath(std::string& path, std::string_view title,
                    const std::vector<FileFilter>& filter);
void ChooseSavePath(std::string& path, std::string_view title,
                    const std::vector<FileFilter>& filter);

// Whether a path names a script: its last three characters are "scr" in any case.
bool IsScriptPath(std::string_view path);

// Replaces the current network by one read from a chosen network file, script or GTFS feed (a
// .zip, read with the default options under the wait cursor). The current
// network stays as it was until the new one is complete: when the file cannot be read or is
// refused, a message box names the file and the problem and nothing changes.
void OpenCommand();

// Writes the current network to a chosen file. The file is written beside the target under a
// temporary name and renamed over it only when every byte is written and flushed, so a failed
// save leaves an existing file as it was; it beeps and says why. A cancelled dialog beeps.
void SaveCommand();
