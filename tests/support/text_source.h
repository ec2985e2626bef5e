// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "files/byte_source.h"

// Hands out `text` in blocks of at most `block` bytes, so that a reader meets a block end at
// every place a test or a fuzz input chooses.
class TextSource : public ByteSource {
 public:
  TextSource(std::string text, size_t block) : text_(std::move(text)), block_(block) {}
  size_t Read(char* buffer, size_t size) override;

 private:
  std::string text_;
  size_t block_;
  size_t at_ = 0;
};
