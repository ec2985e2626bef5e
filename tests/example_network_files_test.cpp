// SPDX-License-Identifier: GPL-3.0-or-later
// The network files shipped in examples/ are the networks their scripts give: a script that
// changes without its network file being made again would hand the user two different
// networks under one name.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/file.h"
#include "files/script_import.h"
#include "network/network.h"
#include "support/network_files.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ExampleNetworkFiles() {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(SourcePath("examples"))) {
    if (entry.path().extension() == ".ntw") found.push_back(entry.path());
  }
  return found;
}

// The bytes that Save writes for the network that `script` gives.
std::string SavedImport(const fs::path& script, const TempDir& dir) {
  auto in = File::Open(script.string(), File::Mode::Read);
  EXPECT_TRUE(in.has_value()) << script;
  Network network;
  if (in) ImportScript(*in, network);
  const std::string out = dir.File("imported.ntw");
  WriteNetworkFile(network, out);
  return ReadWholeFile(out);
}

TEST(ExampleNetworkFilesTest, EveryNetworkFileIsTheImportOfItsScript) {
  const std::vector<fs::path> files = ExampleNetworkFiles();
  ASSERT_FALSE(files.empty()) << "examples/ holds no network file";
  TempDir dir;
  for (const fs::path& networkFile : files) {
    SCOPED_TRACE(networkFile.string());
    fs::path script = networkFile;
    script.replace_extension(".scr");
    ASSERT_TRUE(fs::exists(script)) << "no script beside the network file";
    const std::string shipped = ReadWholeFile(networkFile.string());
    ASSERT_FALSE(shipped.empty());
    // Made again with: linwerk-cli import examples/NAME.scr examples/NAME.ntw
    EXPECT_TRUE(SavedImport(script, dir) == shipped)
        << "the network file is not the network its script gives; make it again with "
           "linwerk-cli import";
  }
}

}  // namespace
