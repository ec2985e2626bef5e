// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/read_ahead.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace {

constexpr size_t kBlockBytes = size_t{1} << 20;
constexpr size_t kBlocksAhead = 4;

}  // namespace

ReadAhead::ReadAhead(std::unique_ptr<ByteSource> inner)
    : inner_(std::move(inner)), size_(inner_->Size()) {
  try {
    thread_ = std::thread([this] { Fill(); });
  } catch (const std::system_error&) {
    // The system has no thread to spare (a process limit, no room for a stack): the table is
    // read on the calling thread, as it asks for the bytes.
  }
}

ReadAhead::~ReadAhead() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ReadAhead::Fill() {
  for (;;) {
    // Blocks are used again: fresh ones of this size would be fresh pages from the system.
    std::vector<char> block;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || ready_.size() < kBlocksAhead; });
      if (stopping_) return;
      if (!spare_.empty()) {
        block = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    block.resize(kBlockBytes);
    size_t got = 0;
    std::exception_ptr failure;
    try {
      got = inner_->Read(block.data(), block.size());
    } catch (...) {
      failure = std::current_exception();
    }
    block.resize(got);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (failure) {
        failure_ = failure;
      } else if (got == 0) {
        ended_ = true;
      } else {
        ready_.push_back(std::move(block));
      }
    }
    changed_.notify_all();
    if (failure || got == 0) return;
  }
}

size_t ReadAhead::Read(char* buffer, size_t size) {
  if (!thread_.joinable()) {
    const size_t got = inner_->Read(buffer, size);
    handedOut_ += static_cast<int64_t>(got);
    return got;
  }
  if (currentAt_ == current_.size()) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || ended_ || failure_; });
    if (ready_.empty()) {
      if (failure_) std::rethrow_exception(failure_);
      return 0;
    }
    if (!current_.empty()) spare_.push_back(std::move(current_));
    current_ = std::move(ready_.front());
    ready_.pop_front();
    currentAt_ = 0;
    lock.unlock();
    changed_.notify_all();
  }
  const size_t n = std::min(size, current_.size() - currentAt_);
  std::memcpy(buffer, current_.data() + currentAt_, n);
  currentAt_ += n;
  handedOut_ += static_cast<int64_t>(n);
  return n;
}
