// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Wraps a POSIX descriptor in a move-only owner whose reads and writes repeat until the request is
// met, the input ends or the system fails. Open and Duplicate hand out a File only once the system
// has granted a descriptor, and an fd_ of -1 marks an object that owns none, after a move or
// Close. Failures come back as return values, with Read also keeping the error number in
// readError_.
int FlagsFor(File::Mode mode) {
  switch (mode) {
    case File::Mode::Read:
      return O_RDONLY;
    case File::Mode::ReadWithoutWaiting:
      return O_RDONLY | O_NONBLOCK;
    case File::Mode::CreateWrite:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case File::Mode::WriteInPlace:
      return O_WRONLY | O_NONBLOCK;
  }
  return O_RDONLY;
}

}  // namespace

std::optional<File> File::Open(const std::string& path, Mode mode) {
  const int fd = ::open(path.c_str(), FlagsFor(mode) | O_CLOEXEC, 0666);
  if (fd < 0) return std::nullopt;
  // Taking ownership before the fcntl calls means the failure return below closes the descriptor.
  File file(fd);
  // Not waiting was for the open only; reads and writes wait as usual.
  if ((FlagsFor(mode) & O_NONBLOCK) != 0 &&
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    return std::nullopt;
  }
  return file;
}

std::optional<File> File::StandardInput() {
  return Duplicate(STDIN_FILENO);
}

std::optional<File> File::Duplicate(int fd) {
  // The copy shares its file offset with `fd`, so reading through one also advances the other.
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return std::nullopt;
  return File(copy);
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), readError_(std::exchange(other.readError_, 0)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    readError_ = std::exchange(other.readError_, 0);
  }
  return *this;
}

File::~File() {
  Close();
}

size_t File::Read(void* buffer, size_t size) {
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd_, out + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    // Bytes read before the error still count in the result, and a later successful read does not
    // reset the number.
    if (got < 0) readError_ = errno;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

bool File::Write(const void* data, size_t size) {
  const auto* in = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd_, in + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    // Treating 0 as failure keeps the loop from spinning without progress.
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

bool File::Flush() {
  return ::fsync(fd_) == 0;
}

int64_t File::Size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}

bool File::Close() {
  if (fd_ < 0) return true;
  // fd_ becomes -1 whatever close reports, so the destructor cannot close the same number again
  // after it has been reused.
  const int result = ::close(std::exchange(fd_, -1));
  return result == 0;
}

std::string NotRegularReason(const File& file) {
  struct stat info {};
  if (::fstat(file.descriptor(), &info) != 0) return std::strerror(errno);
  if (S_ISREG(info.st_mode)) return "";
  // No call has failed at this point, so the error number is given explicitly instead of read from
  // errno.
  if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  return "not a regular file (a pipe or a device)";
}
