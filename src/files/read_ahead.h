// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "files/byte_source.h"

// Reads another source on a thread of its own, a few blocks ahead of the reader, so that
// unpacking a large table and parsing it run side by side. The inner source is used only by
// that thread; what it throws is thrown again by Read, in its place in the stream. When the
// system refuses the thread, Read reads the inner source itself.
class ReadAhead : public ByteSource {
 public:
  explicit ReadAhead(std::unique_ptr<ByteSource> inner);
  ~ReadAhead() override;
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  size_t Read(char* buffer, size_t size) override;
  int64_t Size() const override { return size_; }
  // Bytes handed out by Read so far.
  int64_t handedOut() const { return handedOut_; }

 private:
  void Fill();

  std::unique_ptr<ByteSource> inner_;
  int64_t size_;  // taken before the thread starts, which alone uses inner_ then
  int64_t handedOut_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<char>> ready_;   // blocks read and not yet handed out
  std::vector<std::vector<char>> spare_;  // blocks handed out, for the next reads
  std::vector<char> current_;             // the block being handed out
  size_t currentAt_ = 0;
  bool ended_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};
