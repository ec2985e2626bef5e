// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text_source.h"

#include <algorithm>
#include <cstring>

// Copies the smallest of request, block size and remaining text; gives 0 at the end.
size_t TextSource::Read(char* buffer, size_t size) {
  const size_t n = std::min({size, block_, text_.size() - at_});
  std::memcpy(buffer, text_.data() + at_, n);
  at_ += n;
  return n;
}
