// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes away, even where a test took the write permission away from it. For tests that
// write fixtures and read back what a program wrote.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Path of `name` inside the folder.
  std::string File(std::string_view name) const;
  // Writes `bytes` to `name` (replacing it) and returns its path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  // The whole content of `name`; empty when it does not exist.
  std::string Read(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// The whole content of the file at `path`, or empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The names of the entries in `folder`, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);
