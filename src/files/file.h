// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// An open file, closed when the object goes away. Reads and writes go straight to the system;
// the readers built on it do their own buffering in large blocks.
class File {
 public:
  enum class Mode { Read, ReadWithoutWaiting, CreateWrite, WriteInPlace };

  // Opens by the path as given (no case change); std::nullopt when the system refuses.
  // CreateWrite creates the file, or truncates it when it exists. WriteInPlace writes to what
  // is there (a device, a pipe) without waiting for a pipe's reader: a pipe that nobody reads
  // is refused with ENXIO. ReadWithoutWaiting opens a pipe at once, whether or not anything
  // writes to it, so that the caller can refuse it (see NotRegularReason); reads wait as usual.
  static std::optional<File> Open(const std::string& path, Mode mode);
  // The process's standard input, as a File of its own (closing it leaves standard input open).
  static std::optional<File> StandardInput();
  // A File of its own on a copy of the open descriptor `fd` (standard output, say): closing it
  // leaves `fd` open. std::nullopt when the system refuses.
  static std::optional<File> Duplicate(int fd);

  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Reads up to `size` bytes; returns how many were read, 0 at the end or on an error.
  size_t Read(void* buffer, size_t size);
  // The system's error number of the read that failed last, 0 when none has failed: after a
  // short read it tells an error from the end of the file.
  int readError() const { return readError_; }
  // Writes all `size` bytes; false when the system wrote fewer or failed.
  bool Write(const void* data, size_t size);
  // Pushes written data to the device (fsync); false on failure.
  bool Flush();
  // Size of the file in bytes, or -1 when the system cannot tell (a pipe).
  int64_t Size() const;
  // Closes now; false when closing reported an error (a delayed write failure).
  bool Close();

  int descriptor() const { return fd_; }

 private:
  explicit File(int fd) : fd_(fd) {}
  int fd_ = -1;
  int readError_ = 0;
};

// Why a network cannot be loaded from `file`: empty for a regular file, else "Is a directory"
// or "not a regular file (a pipe or a device)". A program with windows loads only regular
// files: a pipe would hold it until something writes to it, a device may never end.
std::string NotRegularReason(const File& file);
