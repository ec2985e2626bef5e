// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// A stream of bytes read in blocks: a table inside a zip, a file, a string.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes into `buffer`; returns how many, 0 only at the end. Throws
  // InputError when the bytes cannot be read.
  virtual size_t Read(char* buffer, size_t size) = 0;
  // How many bytes the stream holds in all, or -1 when that is not known beforehand.
  virtual int64_t Size() const { return -1; }
};
