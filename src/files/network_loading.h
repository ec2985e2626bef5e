// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "network/network.h"

// Loading a network by path: a network file, a script or a GTFS feed, told apart by the path's
// ending.

// Why a network could not be loaded. Open: the file could not be opened (code() holds the
// system's reason; a folder is EISDIR). Read: the file was opened, and the reader refused what
// it holds or could not read it; what() is the reader's text with its position ("byte 46: the
// file ends inside the name of node 1", "line 3: ..."). refusal() tells a GTFS feed with more
// nodes, or more routes, than a network holds, and one that gives none because its routes are of
// types that are not taken, from the rest, since an import of a part of it, or of other types,
// may succeed.
class LoadError : public std::runtime_error {
 public:
  enum class Step { Open, Read };
  enum class Refusal { Other, FeedTooLarge, TooManyRoutes, OtherRouteTypes };

  explicit LoadError(std::error_code code);
  explicit LoadError(const std::string& reason, Step step = Step::Read,
                     Refusal refusal = Refusal::Other);

  Step step() const { return step_; }
  std::error_code code() const { return code_; }
  Refusal refusal() const { return refusal_; }

 private:
  Step step_;
  std::error_code code_;
  Refusal refusal_ = Refusal::Other;
};

// What a path names, told by its ending alone: a GTFS feed when it ends in ".zip" in any case,
// a script when its last three characters are "scr" in any case, else a network file.
enum class FileKind { NetworkFile, Script, Feed };
FileKind KindOfPath(std::string_view path);

// What may be opened. AnyFile reads pipes and devices as files (a pipe waits for its writer);
// RegularOnly refuses anything but a regular file at once (step Open), so that a window never
// waits on a pipe that nobody writes to.
enum class Opening { AnyFile, RegularOnly };

// The network at `path`, read as KindOfPath(path) says: a GTFS feed with the default options, a
// script or a network file. The path is used as given (no case change). Throws LoadError.
Network LoadNetworkFile(const std::string& path, Opening opening = Opening::AnyFile);

// The network of the script at `path`, whatever the path's ending. Throws LoadError.
Network ImportScriptFile(const std::string& path, Opening opening = Opening::AnyFile);

class File;
// The network of a script (`script`) or a network file read from an opened file, such as the
// standard input. Throws LoadError (step Read).
Network ReadNetworkFrom(File& file, bool script);
