#include "files/safe_save.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "files/file.h"
#include "files/network_file.h"
#include "network/network.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(int error) {
  throw std::system_error(error != 0 ? error : EIO, std::generic_category());
}

// The permissions a new file gets: those of the file it replaces, else the usual 0666 less the
// process's umask.
mode_t PermissionsFor(const fs::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A uniquely named file beside the target, removed again unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& target) {
    std::string pattern = (target.parent_path() / ".linwerk-save-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) Fail(errno);
    path_ = std::move(pattern);
    const int error = Reopen(fd, PermissionsFor(target));
    ::close(fd);
    if (error != 0) {
      // The destructor does not run for a constructor that throws.
      ::unlink(path_.c_str());
      Fail(error);
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  File& file() { return *file_; }
  const std::string& path() const { return path_; }
  void Release() { path_.clear(); }

 private:
  // Opens the created file as a File and checks that the name still leads to it.
  int Reopen(int fd, mode_t permissions) {
    if (::fchmod(fd, permissions) != 0) return errno;
    file_ = File::Open(path_, File::Mode::CreateWrite);
    if (!file_) return errno;
    struct stat created {
    }, opened{};
    if (::fstat(fd, &created) != 0 || ::fstat(file_->descriptor(), &opened) != 0) return errno;
    if (created.st_dev != opened.st_dev || created.st_ino != opened.st_ino) return EEXIST;
    return 0;
  }

  std::string path_;
  std::optional<File> file_;
};

// A failed write reports the system's reason; a network the format cannot hold, its own.
void Write(const Network& network, File& file) {
  errno = 0;
  try {
    WriteNetwork(network, file);
  } catch (const std::runtime_error&) {
    if (errno != 0) Fail(errno);
    throw;
  }
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing else.
void SyncFolder(const fs::path& folder) {
  const fs::path name = folder.empty() ? fs::path(".") : folder;
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void SaveReplacing(const Network& network, const fs::path& target) {
  TemporaryFile temporary(target);
  Write(network, temporary.file());
  if (!temporary.file().Flush()) Fail(errno);
  if (!temporary.file().Close()) Fail(errno);
  if (::rename(temporary.path().c_str(), target.c_str()) != 0) Fail(errno);
  temporary.Release();
  SyncFolder(target.parent_path());
}

// A device or a pipe cannot be replaced by a file: it is written to as it is.
void SaveInPlace(const Network& network, const fs::path& target) {
  std::optional<File> file = File::Open(target.string(), File::Mode::CreateWrite);
  if (!file) Fail(errno);
  Write(network, *file);
  if (!file->Close()) Fail(errno);
}

}  // namespace

void SafeSaveNetwork(const Network& network, const std::string& path) {
  fs::path target = path;
  std::error_code error;
  // A link is kept: the file it leads to is the one replaced.
  if (fs::is_symlink(target, error)) {
    fs::path resolved = fs::weakly_canonical(target, error);
    if (!error) target = std::move(resolved);
  }
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
    SaveInPlace(network, target);
    return;
  }
  if (fs::is_directory(status)) Fail(EISDIR);
  // A file the user may not write stays as it is, although its folder would let it be replaced.
  if (fs::exists(status) && ::access(target.c_str(), W_OK) != 0) Fail(errno);
  SaveReplacing(network, target);
}
