// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/text_output.h"

#include <cerrno>
#include <cstring>

#include "cli/broken_pipe.h"
#include "cli/cli_failure.h"

namespace {

// The size at which the buffer is written out, not a limit: a text is appended whole first, so the
// buffer may grow past it.
constexpr size_t kBlock = size_t{1} << 20;

}  // namespace

TextOutput& TextOutput::operator<<(std::string_view text) {
  buffer_ += text;
  if (buffer_.size() >= kBlock) WriteOut();
  return *this;
}

TextOutput& TextOutput::operator<<(long long number) {
  return *this << std::to_string(number);
}

void TextOutput::WriteOut() {
  if (!buffer_.empty() &&
      std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) != buffer_.size()) {
    // errno is looked at before anything else can change it.
    EndIfBrokenPipe(errno);
    throw CliFailure(ExitStatus::BadFile,
                     std::string("cannot write the output: ") + std::strerror(errno));
  }
  buffer_.clear();
}

void TextOutput::Finish() {
  // The buffer has to reach the stream before the flush. There is no destructor that does this, so
  // text still gathered when Finish() is not called is not written.
  WriteOut();
  if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0) {
    EndIfBrokenPipe(errno);
    throw CliFailure(ExitStatus::BadFile,
                     std::string("cannot write the output: ") + std::strerror(errno));
  }
}
