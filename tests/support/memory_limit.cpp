// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/memory_limit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>

// Runs test bodies in a forked child, so that the limits set there do not touch the test program,
// and brings the outcome back as text through a pipe. RunUnderMemoryLimit wraps a body so that it
// first sets a limit based on AddressSpaceInUse, then hands it to RunInChild. In the functions
// that report an outcome, an empty string means success.
size_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

namespace {

// A write to a pipe may take only part of the text, so the rest is offered again until all is
// written or a write fails.
void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, got);
  return text;
}

}  // namespace

std::string OuterAddressSpaceLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0) return "cannot read the address-space limit";
  if (limit.rlim_cur == RLIM_INFINITY && limit.rlim_max == RLIM_INFINITY) return "";
  return "an outer address-space limit is in force (ulimit -v)";
}

std::string RunInChild(const std::function<std::string()>& body) {
  int report[2];
  if (::pipe(report) != 0) return "cannot make a pipe";
  // Flushed before the fork, or output still buffered would be copied into the child and could
  // appear twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return "cannot fork";
  if (child == 0) {
    ::close(report[0]);
    std::string result;
    try {
      result = body();
    } catch (const std::exception& error) {
      result = std::string("exception: ") + error.what();
    } catch (...) {
      result = "an exception of unknown type";
    }
    // Success is sent as "ok", so that an empty pipe can only mean a child that ended before
    // reporting. The _exit that follows skips the exit handlers inherited from the test program.
    WriteAll(report[1], result.empty() ? "ok" : result);
    ::_exit(0);
  }
  ::close(report[1]);
  // Read before waiting: a child with more text than the pipe holds would block, and waitpid with
  // it. The end of the text is only seen because the parent has closed its own write end.
  const std::string result = ReadAll(report[0]);
  ::close(report[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return "lost the child";
  // Death by a signal outranks any text the child managed to send.
  if (WIFSIGNALED(status)) return "the child died of signal " + std::to_string(WTERMSIG(status));
  if (result.empty()) return "the child reported nothing";
  return result == "ok" ? "" : result;
}

std::string RunUnderMemoryLimit(size_t extraBytes, const std::function<std::string()>& body) {
  return RunInChild([&]() -> std::string {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0) return "cannot read the memory limit";
    // An outer limit stays in force: the child may lower its own, not raise it.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, AddressSpaceInUse() + extraBytes);
    if (!kAddressSanitizerBuild && ::setrlimit(RLIMIT_AS, &limit) != 0) {
      return "cannot set the memory limit";
    }
    return body();
  });
}

std::string LimitToOneProcess() {
  constexpr uid_t kNobody = 65534;
  // The group goes first, since a process that has given up root may no longer change it.
  if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
    return "cannot become an ordinary user";
  }
  // Both the soft and the hard limit are 1, so an ordinary user cannot raise it again.
  const rlimit one = {1, 1};
  return ::setrlimit(RLIMIT_NPROC, &one) == 0 ? "" : "cannot limit the processes";
}
