// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_feed.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "files/file.h"
#include "network/input_error.h"

namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// --- A table in a zip ----------------------------------------------------------------------

class ZipTable : public ByteSource {
 public:
  ZipTable(zip_file_t* file, std::string name, int64_t size)
      : file_(file), name_(std::move(name)), size_(size) {}
  ~ZipTable() override { zip_fclose(file_); }
  ZipTable(const ZipTable&) = delete;
  ZipTable& operator=(const ZipTable&) = delete;

  size_t Read(char* buffer, size_t size) override {
    const zip_int64_t got = zip_fread(file_, buffer, size);
    if (got < 0) {
      throw InputError(std::string("cannot unpack the table: ") + zip_file_strerror(file_), name_);
    }
    return static_cast<size_t>(got);
  }
  int64_t Size() const override { return size_; }

 private:
  zip_file_t* file_;
  std::string name_;
  int64_t size_;
};

class ZipFeed : public GtfsFeed {
 public:
  // Takes `archive`; `bytes` holds the zip's bytes when it is read from memory.
  ZipFeed(zip_t* archive, std::vector<char> bytes) : bytes_(std::move(bytes)), archive_(archive) {}
  ~ZipFeed() override { zip_discard(archive_); }
  ZipFeed(const ZipFeed&) = delete;
  ZipFeed& operator=(const ZipFeed&) = delete;

  std::unique_ptr<ByteSource> OpenTable(const std::string& name) override {
    zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
    if (index < 0) index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NODIR);
    if (index < 0) return nullptr;
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
      throw InputError(std::string("cannot unpack the table: ") + zip_strerror(archive_), name);
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    const bool sized = zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
                       (stat.valid & ZIP_STAT_SIZE) != 0;
    return std::make_unique<ZipTable>(file, name, sized ? static_cast<int64_t>(stat.size) : -1);
  }

 private:
  std::vector<char> bytes_;  // before archive_, so that it outlives the archive that reads it
  zip_t* archive_;
};

// --- A table in a folder -------------------------------------------------------------------

class FileTable : public ByteSource {
 public:
  FileTable(File file, std::string name) : file_(std::move(file)), name_(std::move(name)) {}

  size_t Read(char* buffer, size_t size) override {
    const size_t got = file_.Read(buffer, size);
    if (got == 0 && file_.readError() != 0) {
      throw InputError(std::string("cannot read the table: ") + std::strerror(file_.readError()),
                       name_);
    }
    return got;
  }
  int64_t Size() const override { return file_.Size(); }

 private:
  File file_;
  std::string name_;
};

class FolderFeed : public GtfsFeed {
 public:
  explicit FolderFeed(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::unique_ptr<ByteSource> OpenTable(const std::string& name) override {
    const std::filesystem::path path = folder_ / name;
    std::error_code ignored;
    // Only a name that is not there at all is a missing table; a link that leads nowhere, a
    // pipe or a folder of that name is a table that cannot be read, and says why.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) return nullptr;
    // Without waiting: a pipe that nobody writes to would hold the import for ever.
    std::optional<File> file = File::Open(path.string(), File::Mode::ReadWithoutWaiting);
    if (!file) {
      throw InputError(std::string("cannot open the table: ") + std::strerror(errno), name);
    }
    if (const std::string reason = NotRegularReason(*file); !reason.empty()) {
      throw InputError(reason, name);
    }
    return std::make_unique<FileTable>(std::move(*file), name);
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace

std::unique_ptr<GtfsFeed> OpenGtfsFeed(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return std::make_unique<FolderFeed>(path);
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr) throw InputError("cannot open the feed: " + ZipErrorText(code));
  return std::make_unique<ZipFeed>(archive, std::vector<char>());
}

std::unique_ptr<GtfsFeed> OpenGtfsZipBytes(std::string_view bytes) {
  // A vector keeps its storage when it is moved, so the archive's view of it stays valid.
  std::vector<char> copy(bytes.begin(), bytes.end());
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(copy.data(), copy.size(), 0, &error);
  zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive == nullptr) {
    if (source != nullptr) zip_source_free(source);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw InputError("cannot open the feed: " + text);
  }
  zip_error_fini(&error);
  return std::make_unique<ZipFeed>(archive, std::move(copy));
}
