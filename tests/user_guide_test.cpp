// SPDX-License-Identifier: GPL-3.0-or-later
// What the user guide and the read-me say holds: the guide's commented example script is a
// working script (with its line ends made CR LF, as the guide tells its readers to save scripts,
// it gives the network of examples/small.scr); the paths the guide names exist; the read-me's
// layout names every folder of the source.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/file.h"
#include "files/script_import.h"
#include "network/network.h"
#include "support/network_compare.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The text of the guide's section that begins with `heading`, up to the next section.
std::string GuideSection(const std::string& heading) {
  const std::string guide = ReadWholeFile(SourcePath("docs/user-guide.md"));
  const size_t begin = guide.find("\n" + heading + "\n");
  if (begin == std::string::npos) return {};
  const size_t end = guide.find("\n## ", begin + 1);
  return guide.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The texts between backticks, in order.
std::vector<std::string> Quoted(const std::string& text) {
  std::vector<std::string> quoted;
  for (size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open)) {
    const size_t close = text.find('`', open + 1);
    if (close == std::string::npos) break;
    quoted.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return quoted;
}

// The first fenced block of the guide's section on the script format, or empty.
std::string GuideExampleScript() {
  const std::string guide = ReadWholeFile(SourcePath("docs/user-guide.md"));
  const size_t section = guide.find("\n## The script format");
  if (section == std::string::npos) return {};
  const std::string fence = "\n```\n";
  const size_t open = guide.find(fence, section);
  if (open == std::string::npos) return {};
  const size_t begin = open + fence.size();
  const size_t close = guide.find("```", begin);
  if (close == std::string::npos) return {};
  return guide.substr(begin, close - begin);
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

Network Import(const std::string& path) {
  auto file = File::Open(path, File::Mode::Read);
  EXPECT_TRUE(file.has_value()) << path;
  Network network;
  if (file) ImportScript(*file, network);
  return network;
}

TEST(UserGuideTest, ExampleScriptGivesTheSmallExampleNetwork) {
  const std::string script = GuideExampleScript();
  ASSERT_FALSE(script.empty()) << "no example script in the guide's section on scripts";
  const TempDir dir;
  const Network fromGuide = Import(dir.Write("guide.scr", WithCrLf(script)));
  const Network small = Import(SourcePath("examples/small.scr"));
  ASSERT_GT(small.nodeCount, 0);
  EXPECT_TRUE(SameNetwork(small, fromGuide));
}

// The programs this build makes, relative to the build folder.
std::set<std::string> BuiltPrograms() {
  std::set<std::string> programs;
  const auto add = [&programs](const std::string& file) {
    programs.insert(fs::relative(file, LINWERK_BINARY_DIR).string());
  };
  add(CliPath());
#ifdef LINWERK_APP_PATH
  add(LINWERK_APP_PATH);
#else
  // Without the desktop program the guide still names where it would be.
  programs.insert("src/app/linwerk");
#endif
  return programs;
}

TEST(UserGuideTest, WhereThingsAreNamesPathsThatExist) {
  const std::string section = GuideSection("## Where things are");
  ASSERT_FALSE(section.empty()) << "no section on where things are";
  int checked = 0;
  std::istringstream rows(section);
  for (std::string row; std::getline(rows, row);) {
    // The source tree's column: the second cell of a table row.
    if (row.rfind("| ", 0) != 0) continue;
    const size_t second = row.find('|', 1);
    const size_t third = row.find('|', second + 1);
    if (second == std::string::npos || third == std::string::npos) continue;
    for (const std::string& path : Quoted(row.substr(second, third - second))) {
      SCOPED_TRACE(path);
      ++checked;
      if (path.rfind("build/", 0) == 0) {
        // A program of the build: where the build puts one.
        EXPECT_TRUE(BuiltPrograms().contains(path.substr(6)));
        continue;
      }
      EXPECT_TRUE(fs::exists(SourcePath(path)));
    }
  }
  EXPECT_GE(checked, 8);
}

// The lines of the guide's shell examples that run linwerk-cli, in the guide's order, without
// their comments.
std::vector<std::string> GuideCliExamples() {
  const std::string guide = ReadWholeFile(SourcePath("docs/user-guide.md"));
  std::vector<std::string> examples;
  std::istringstream lines(guide);
  bool inBlock = false;
  for (std::string line; std::getline(lines, line);) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    line.erase(0, start);
    if (line.rfind("```", 0) == 0) {
      inBlock = !inBlock && line == "```sh";
      continue;
    }
    if (!inBlock || line.rfind("linwerk-cli ", 0) != 0) continue;
    const size_t comment = line.find(" # ");
    if (comment != std::string::npos) line.erase(comment);
    examples.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  return examples;
}

// Found by a user: two examples named files that do not exist. Every linwerk-cli example runs
// as written, in order, from a folder that has the source tree's examples and test feeds.
TEST(UserGuideTest, EveryCommandLineExampleRunsAsWritten) {
  const std::vector<std::string> examples = GuideCliExamples();
  ASSERT_GE(examples.size(), 15u);
  const TempDir folder;
  for (const char* shared : {"examples", "tests"}) {
    fs::create_directory_symlink(SourcePath(shared), folder.path() / shared);
  }
  const std::string setup = "cd '" + folder.path().string() + "' && PATH='" +
                            fs::path(CliPath()).parent_path().string() +
                            "':\"$PATH\" && set -o pipefail && ";
  for (const std::string& example : examples) {
    SCOPED_TRACE(example);
    const ProgramResult result = RunProgram("/bin/bash", {"-c", setup + example + " >/dev/null"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
  }
}

TEST(ReadmeTest, LayoutNamesEveryFolderOfTheSource) {
  const std::string readme = ReadWholeFile(SourcePath("README.md"));
  const size_t layout = readme.find("\n## Layout\n");
  ASSERT_NE(layout, std::string::npos);
  const size_t open = readme.find("```\n", layout);
  const size_t close = readme.find("```", open + 4);
  ASSERT_NE(close, std::string::npos);
  std::set<std::string> named;
  std::istringstream lines(readme.substr(open + 4, close - open - 4));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("src/", 0) == 0) named.insert(line.substr(4, line.find('/', 4) - 4));
  }
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(SourcePath("src"))) {
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  }
  EXPECT_EQ(named, folders);
}

}  // namespace
