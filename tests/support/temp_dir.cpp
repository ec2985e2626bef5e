// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

// Gives a test a private folder and the means to fill and inspect it. The constructor has mkdtemp
// replace the X's in the pattern with a unique ending, and the destructor removes the whole tree.
// File() turns a name into a path in the folder, and Write() and Read() build on it.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "linwerk-test-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("cannot create a temporary folder");
  path_ = made;
}

// A test may have taken the write permission away from the folder or from a folder inside it;
// give it back first, or the files in there would stay behind.
TempDir::~TempDir() {
  namespace fs = std::filesystem;
  // Errors are collected here and not looked at, because a destructor must not throw.
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::recursive_directory_iterator it(path_, ignored), end; it != end; it.increment(ignored)) {
    // Setting permissions follows symbolic links, so a link is skipped to leave its target outside
    // the folder alone. A real folder gets its rights back before the iterator steps on and tries
    // to enter it.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const {
  return (path_ / name).string();
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
  const std::string target = File(name);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.good()) throw std::runtime_error("cannot write the test fixture " + target);
  return target;
}

std::string TempDir::Read(std::string_view name) const {
  return ReadWholeFile(File(name));
}

bool TempDir::Exists(std::string_view name) const {
  return std::filesystem::exists(path_ / name);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator promises no order, so sorting makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}
