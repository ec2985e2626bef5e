#include "cli/network_output.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "cli/cli_failure.h"
#include "files/file.h"

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw CliFailure(ExitStatus::BadFile, "cannot write " + path + ": " + reason);
}

// A created file beside the target, removed again unless it was renamed.
class SiblingFile {
 public:
  explicit SiblingFile(const std::string& target) {
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    path_ =
        ((folder.empty() ? std::filesystem::path(".") : folder) / ".linwerk-cli-XXXXXX").string();
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) {
      path_.clear();
      Fail(target, std::strerror(errno));
    }
    // mkstemp makes the file private; give it the permissions a new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    file_ = File::Open(path_, File::Mode::CreateWrite);
    if (!file_) {
      // The destructor does not run for a constructor that throws.
      const int error = errno;
      ::unlink(path_.c_str());
      Fail(target, std::strerror(error));
    }
  }
  SiblingFile(const SiblingFile&) = delete;
  SiblingFile& operator=(const SiblingFile&) = delete;
  ~SiblingFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  File& file() { return *file_; }

  void RenameTo(const std::string& target) {
    if (!file_->Flush() || !file_->Close()) Fail(target, std::strerror(errno));
    if (::rename(path_.c_str(), target.c_str()) != 0) Fail(target, std::strerror(errno));
    path_.clear();
  }

 private:
  std::string path_;
  std::optional<File> file_;
};

}  // namespace

void SaveNetworkFile(const Network& network, const std::string& path) {
  SiblingFile sibling(path);
  try {
    network.SaveToFile(sibling.file());
  } catch (const std::runtime_error& error) {
    Fail(path, error.what());
  }
  sibling.RenameTo(path);
}
