// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/safe_save.h"

// Sections: where the bytes go (links, leftovers of dead saves), the temporary file, saving.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "files/file.h"
#include "files/network_file.h"
#include "network/network.h"

namespace fs = std::filesystem;

namespace {

// As many links in a row as the system itself follows before it calls them a loop.
constexpr int kMaxLinks = 40;
// Of the target's name, the temporary name keeps this many bytes, so that it stays within the
// 255 bytes a name may take.
constexpr size_t kMaxNameInTemporary = 200;
constexpr std::string_view kTemporaryMark = ".linwerk-save-";
// The random part of a temporary name, as mkstemp fills it in.
constexpr size_t kRandomLength = 6;

[[noreturn]] void Fail(int error) {
  throw std::system_error(error != 0 ? error : EIO, std::generic_category());
}

// [SECTION] Where the bytes go

// The path that a chain of links ends in: the file to replace, or to create when the last link
// leads nowhere yet.
fs::path FinalTarget(fs::path path) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::error_code error;
    const fs::path next = fs::read_symlink(path, error);
    if (error) Fail(error.value());
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  throw std::system_error(ELOOP, std::generic_category(), "a loop of symbolic links");
}

// ".NAME.linwerk-save-": how the temporary files of the target NAME begin; the pid of the
// saving process and a random part follow.
std::string TemporaryPrefix(const fs::path& target) {
  const std::string name = target.filename().string();
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of "." + substr.
  std::string prefix = ".";
  prefix.append(name, 0, kMaxNameInTemporary);
  prefix.append(kTemporaryMark);
  return prefix;
}

// The pid in a temporary file's name after its prefix, which must be exactly "PID-XXXXXX" as
// mkstemp makes it.
std::optional<pid_t> SaverOf(std::string_view rest) {
  pid_t pid = 0;
  const char* const last = rest.data() + rest.size();
  const auto [end, error] = std::from_chars(rest.data(), last, pid);
  if (error != std::errc() || pid <= 0 || end == last || *end != '-') return std::nullopt;
  const std::string_view random(end + 1, static_cast<size_t>(last - end - 1));
  if (random.size() != kRandomLength) return std::nullopt;
  if (!std::all_of(random.begin(), random.end(), [](char c) { return std::isalnum(c & 0xFF); })) {
    return std::nullopt;
  }
  return pid;
}

// Removes the temporary file `name` of the folder if it is a leftover: a regular file (a link
// is never followed), the saving user's own, that no save holds locked. A save in another pid
// namespace, or on another host of a shared folder, holds its lock while it writes.
void RemoveIfLeftOver(int folder, const char* name) {
  const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
      named.st_ino == opened.st_ino) {
    ::unlinkat(folder, name, 0);
  }
  ::close(fd);
}

// A save that was killed leaves its temporary file behind; the next save of the same target
// removes those whose process is gone and that no save holds. A process that still runs (or
// belongs to another user, which kill reports as EPERM) keeps its file.
void RemoveLeftovers(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = TemporaryPrefix(target);
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::optional<pid_t> saver = SaverOf(name.substr(prefix.size()));
    if (!saver || ::kill(*saver, 0) == 0 || errno != ESRCH) continue;
    RemoveIfLeftOver(::dirfd(entries), entry->d_name);
  }
  ::closedir(entries);
}

// [SECTION] The temporary file

// The permission bits a new file gets: those of the file it replaces, else the usual 0666 less
// the process's umask. Set-user-id, set-group-id and sticky bits are never copied: the new
// file may belong to someone else than the old one.
mode_t PermissionsFor(const struct stat* old) {
  if (old != nullptr) return old->st_mode & 0777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The old file's owner and group, or what of them the saver may set (as a rule only root may
// give a file away; a user may set a group of their own). A failure keeps the saver's.
void KeepOwner(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
  if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) return;  // keeps the saver's group
}

// A uniquely named file beside the target, removed again unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& target) {
    std::string pattern =
        (target.parent_path() / (TemporaryPrefix(target) + std::to_string(::getpid()) + "-" +
                                 std::string(kRandomLength, 'X')))
            .string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) Fail(errno);
    path_ = std::move(pattern);
    // Locked until the file is renamed into place or removed, so that the cleanup of another
    // save leaves it alone. Where the file system has no locks, no cleanup can lock it either.
    lock_ = fd;
    ::flock(fd, LOCK_EX);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing) KeepOwner(fd, old);
    const int error = Reopen(fd, PermissionsFor(replacing ? &old : nullptr));
    if (error != 0) {
      // The destructor does not run for a constructor that throws.
      Remove();
      Fail(error);
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { Remove(); }

  File& file() { return *file_; }
  const std::string& path() const { return path_; }
  void Release() { path_.clear(); }

 private:
  // Removes the file unless it was renamed into place, then lets the lock go.
  void Remove() {
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
  }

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
  int lock_ = -1;  // the descriptor mkstemp gave, which holds the lock
  std::optional<File> file_;
};

// [SECTION] Saving

// A failed write reports the system's reason; a network the format cannot hold, its own.
void Write(const FileWriter& write, File& file) {
  errno = 0;
  try {
    write(file);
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

void SaveReplacing(const FileWriter& write, const fs::path& target) {
  RemoveLeftovers(target);
  TemporaryFile temporary(target);
  Write(write, temporary.file());
  if (!temporary.file().Flush()) Fail(errno);
  if (!temporary.file().Close()) Fail(errno);
  if (::rename(temporary.path().c_str(), target.c_str()) != 0) Fail(errno);
  temporary.Release();
  SyncFolder(target.parent_path());
}

// A device or a pipe cannot be replaced by a file: it is written to as it is.
void SaveInPlace(const FileWriter& write, const std::string& path, bool pipe) {
  std::optional<File> file = File::Open(path, File::Mode::WriteInPlace);
  if (!file && errno == ENXIO && pipe) {
    throw std::system_error(ENXIO, std::generic_category(), "no program reads from the pipe");
  }
  if (!file) Fail(errno);
  Write(write, *file);
  if (!file->Close()) Fail(errno);
}

}  // namespace

void SafeSave(const std::string& path, const FileWriter& write) {
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (!exists && errno == ELOOP) {
    throw std::system_error(ELOOP, std::generic_category(), "a loop of symbolic links");
  }
  if (exists && S_ISDIR(info.st_mode)) Fail(EISDIR);
  // Reached through the path as given, which the system follows even where a link's text is
  // no path (/dev/stdout).
  if (exists && !S_ISREG(info.st_mode)) {
    SaveInPlace(write, path, S_ISFIFO(info.st_mode));
    return;
  }
  const fs::path target = FinalTarget(path);
  // A file the user may not write stays as it is, although its folder would let it be replaced.
  if (exists && ::access(target.c_str(), W_OK) != 0) Fail(errno);
  SaveReplacing(write, target);
}

void SafeSaveNetwork(const Network& network, const std::string& path) {
  SafeSave(path, [&network](File& file) { WriteNetwork(network, file); });
}

void SafeSaveText(std::string_view text, const std::string& path) {
  SafeSave(path, [text](File& file) {
    if (!file.Write(text.data(), text.size())) {
      throw std::runtime_error(std::strerror(errno != 0 ? errno : EIO));
    }
  });
}

void IgnoreWriteSignals() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}
