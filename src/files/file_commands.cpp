/*
 * Runs the Open and Save commands as the user sees them: a dialog yields a path, the file is read
 * or written, and the failures caught here end in a message box. Both dialogs go through one
 * helper that changes the path only on success, so an empty path is how the commands recognise a
 * cancelled dialog. Opening builds the new network apart from currentNetwork, the global it shares
 * with saving, and moves it in as the last step. Saving needs currentNetwork to be set.
 */
#include "files/file_commands.h"

#include <cassert>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "files/file.h"
#include "files/gtfs_import.h"
#include "files/network_loading.h"
#include "files/safe_save.h"
#include "network/cp1252.h"
#include "network/current_network.h"
#include "network/input_error.h"
#include "network/name_compare.h"
#include "network/network.h"
#include "platform/main_window.h"

// Sections: the file dialogs / Open.

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOpenTitle = "Open Network";
constexpr std::string_view kSaveTitle = "Save Network";
constexpr unsigned kSimpleBeep = 0xFFFF;

// --- The file dialogs ----------------------------------------------------------------------

using FileDialog = bool (*)(OpenFileName&);

// Leaves `path` alone when the dialog returns false, so a caller that must notice a cancel has to
// pass in an empty string, as both commands do. The first filter entry supplies the default
// extension, so the order of the list matters.
void Choose(FileDialog fileDialog, unsigned flags, std::string& path, std::string_view title,
            const std::vector<FileFilter>& filter) {
  assert(!filter.empty() && filter.front().pattern.size() > 2 && "filter without a pattern");
  OpenFileName request;
  request.owner = mainWindow;
  request.filters = filter;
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
void Complain(std::string_view title, std::string_view what, const std::string& path,
              std::string_view reason) {
  const std::string text =
      std::string(what) + " " + Utf8ToCp1252(path) + ": " + std::string(reason);
  MessageBox(mainWindow, text, title, MB_OK | MB_ICONEXCLAMATION);
}

std::string Describe(const InputError& error) {
  if (error.where().empty()) return error.message();
  return error.where() + ": " + error.message();
}

// --- Open ----------------------------------------------------------------------------------

// The wait cursor while a feed is read, the previous one back afterwards.
class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Cursor previous_;
};

std::unique_ptr<Network> ReadNetwork(File& file, const std::string& path) {
  if (IsGtfsZipPath(path)) {
    // The guard lives only in this branch, so the previous cursor is back before OpenCommand's
    // handlers show a message box, even when the read throws.
    const WaitCursor wait;
    return std::make_unique<Network>(ReadNetworkAt(file, path));
  }
  return std::make_unique<Network>(ReadNetworkAt(file, path));
}

}  // namespace

const std::vector<FileFilter>& OpenFilter() {
  static const std::vector<FileFilter> filter = {{"Network files(*.NTW)", "*.NTW"},
                                                 {"Script files(*.SCR)", "*.SCR"},
                                                 {"GTFS feeds(*.ZIP)", "*.ZIP"}};
  return filter;
}

const std::vector<FileFilter>& SaveFilter() {
  static const std::vector<FileFilter> filter = {{"Network files(*.NTW)", "*.NTW"}};
  return filter;
}

void ChooseOpenPath(std::string& path, std::string_view title,
                    const std::vector<FileFilter>& filter) {
  Choose(GetOpenFileName, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, path, title,
         filter);
}

void ChooseSavePath(std::string& path, std::string_view title,
                    const std::vector<FileFilter>& filter) {
  // No flags, since the target of a save need not exist yet.
  Choose(GetSaveFileName, 0, path, title, filter);
}

bool IsScriptPath(std::string_view path) {
  // The size test comes first because size() - 3 would wrap around for a shorter path and substr
  // would throw. The dot is not tested: "a.SCR" and "ascr" both match, "cr" does not.
  return path.size() >= 3 && NamesEqual(path.substr(path.size() - 3), "scr");
}

void OpenCommand() {
  std::string path;
  ChooseOpenPath(path, kOpenTitle, OpenFilter());
  if (path.empty()) return;
  std::error_code statError;
  // With an error code the test does not throw; a path that cannot be examined counts as no
  // directory and is left for File::Open to report.
  if (fs::is_directory(path, statError)) {
    Complain(kOpenTitle, "Cannot open", path, std::generic_category().message(EISDIR));
    return;
  }
  std::optional<File> file = File::Open(path, File::Mode::Read);
  if (!file) {
    // errno is read before Complain runs, so the calls made there cannot overwrite the reason.
    Complain(kOpenTitle, "Cannot open", path, std::generic_category().message(errno));
    return;
  }
  std::unique_ptr<Network> network;
  try {
    network = ReadNetwork(*file, path);
  } catch (const InputError& error) {
    Complain(kOpenTitle, "Cannot load", path, Describe(error));
    return;
  } catch (const std::length_error& error) {
    Complain(kOpenTitle, "Cannot load", path, error.what());
    return;
  }
  file->Close();
  // Only a complete network replaces the current one.
  currentNetwork = std::move(network);
}

void SaveCommand() {
  std::string path;
  ChooseSavePath(path, kSaveTitle, SaveFilter());
  // Tested before the assert, so cancelling the dialog is allowed even without a current network.
  if (path.empty()) {
    MessageBeep(kSimpleBeep);
    return;
  }
  assert(currentNetwork && "saving without a current network");
  try {
    SafeSaveNetwork(*currentNetwork, path);
  } catch (const std::runtime_error& error) {
    MessageBeep(kSimpleBeep);
    Complain(kSaveTitle, "Cannot save", path, error.what());
  }
}
