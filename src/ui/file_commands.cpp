// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_commands.h"

#include <cassert>
#include <optional>
#include <stdexcept>
#include <utility>

#include "files/loading_memory.h"
#include "files/network_loading.h"
#include "files/safe_save.h"
#include "network/network.h"
#include "text/cp1252.h"

// Sections: the file dialogs / the commands.

namespace {

// Runs the Open and Save commands: a file dialog yields a path, which goes on to the loader or the
// saver. Choose serves both dialogs and shows a cancel only by leaving the path as it was, so the
// commands start from an empty path and take one that is still empty as a cancel. A LoadError or a
// failed save is caught here and shown through Complain. Nothing here replaces the current
// network; the caller gets the loaded one, or null.
constexpr std::string_view kOpenTitle = "Open Network";
constexpr std::string_view kSaveTitle = "Save Network";
constexpr unsigned kSimpleBeep = 0xFFFF;

// --- The file dialogs ----------------------------------------------------------------------

using FileDialog = bool (*)(OpenFileName&);

void Choose(FileDialog fileDialog, unsigned flags, Dialog* owner, std::string& path,
            std::string_view title, const std::vector<FileFilter>& filter) {
  // The default extension is what follows the first two characters of the first pattern, so that
  // pattern must be longer than "*.".
  assert(!filter.empty() && filter.front().pattern.size() > 2 && "filter without a pattern");
  OpenFileName request;
  request.owner = owner;
  request.filters = filter;
  // Filter indexes count from 1, so this preselects the first filter, the one that also supplies
  // the default extension.
  request.filterIndex = 1;
  request.file = path;
  request.title = std::string(title);
  request.flags = flags;
  // "*.NTW" gives "NTW".
  request.defExt = filter.front().pattern.substr(2);
  if (!fileDialog(request)) return;
  path = std::move(request.file);
}

// Message texts are Windows-1252; paths are the system's UTF-8.
void Complain(Dialog* owner, std::string_view title, std::string_view what, const std::string& path,
              std::string_view reason) {
  // Only the path is converted; `what` and `reason` are joined as they come and must already be
  // Windows-1252.
  const std::string text =
      std::string(what) + " " + Utf8ToCp1252(path) + ": " + std::string(reason);
  MessageBox(owner, text, title, MB_OK | MB_ICONEXCLAMATION);
}

// What the window can say about a feed it refuses that linwerk-cli gtfs may import in part.
std::string WindowHint(LoadError::Refusal refusal) {
  // Each hint starts with ". " because it is appended directly to the loader's reason. A refusal
  // without an entry yields an empty string, so the reason then stands alone.
  static const struct {
    LoadError::Refusal refusal;
    const char* hint;
  } kHints[] = {
      {LoadError::Refusal::FeedTooLarge,
       ". linwerk-cli gtfs can import a part of it: some routes, or one day's trips."},
      {LoadError::Refusal::TooManyRoutes,
       ". linwerk-cli gtfs can import a part of it: some routes."},
      {LoadError::Refusal::OtherRouteTypes,
       ". Only the rail routes of a feed are opened here; linwerk-cli gtfs can import routes of "
       "other types."},
  };
  for (const auto& entry : kHints) {
    if (entry.refusal == refusal) return entry.hint;
  }
  return {};
}

}  // namespace

const std::vector<FileFilter>& OpenFilter() {
  // Order matters: Choose preselects the first entry and takes its ending, "NTW", as the default
  // extension.
  static const std::vector<FileFilter> filter = {{"Network files(*.NTW)", "*.NTW"},
                                                 {"Script files(*.SCR)", "*.SCR"},
                                                 {"GTFS feeds(*.ZIP)", "*.ZIP"}};
  return filter;
}

const std::vector<FileFilter>& SaveFilter() {
  static const std::vector<FileFilter> filter = {{"Network files(*.NTW)", "*.NTW"}};
  return filter;
}

void ChooseOpenPath(Dialog* owner, std::string& path, std::string_view title,
                    const std::vector<FileFilter>& filter) {
  Choose(GetOpenFileName, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, owner, path,
         title, filter);
}

void ChooseSavePath(Dialog* owner, std::string& path, std::string_view title,
                    const std::vector<FileFilter>& filter) {
  // A save target need not exist yet, so the must-exist flags of the open dialog are left out.
  Choose(GetSaveFileName, 0, owner, path, title, filter);
}

// --- The commands --------------------------------------------------------------------------

std::unique_ptr<Network> ReadNetworkFile(Dialog* owner, const std::string& path) {
  try {
    // A file too large for memory is refused; the program keeps the network it has.
    const ScopedLoadingAllocations loading;
    // A timetable takes a moment to read.
    std::optional<WaitCursor> wait;
    // The optional shows the wait cursor for feeds only, yet keeps it until the try block ends. An
    // exception destroys it, and `loading` too, before the handler shows its message.
    if (KindOfPath(path) == FileKind::Feed) wait.emplace();
    return std::make_unique<Network>(LoadNetworkFile(path, Opening::RegularOnly));
  } catch (const LoadError& error) {
    const bool opened = error.step() == LoadError::Step::Read;
    // The joined reason is a temporary that lives until Complain returns, so it can be passed as a
    // string_view.
    Complain(owner, kOpenTitle, opened ? "Cannot load" : "Cannot open", path,
             error.what() + WindowHint(error.refusal()));
    return nullptr;
  }
}

std::unique_ptr<Network> OpenCommand(Dialog* owner) {
  std::string path;
  ChooseOpenPath(owner, path, kOpenTitle, OpenFilter());
  if (path.empty()) return nullptr;
  return ReadNetworkFile(owner, path);
}

void SaveCommand(Dialog* owner, const Network& network) {
  std::string path;
  ChooseSavePath(owner, path, kSaveTitle, SaveFilter());
  if (path.empty()) {
    MessageBeep(kSimpleBeep);
    return;
  }
  try {
    SafeSaveNetwork(network, path);
  } catch (const std::runtime_error& error) {
    // Only std::runtime_error and its derived types are reported here; other exceptions pass to
    // the caller.
    MessageBeep(kSimpleBeep);
    Complain(owner, kSaveTitle, "Cannot save", path, error.what());
  }
}
