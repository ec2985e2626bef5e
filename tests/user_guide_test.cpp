// The user guide's commented example script is a working script: with its line ends made CR LF,
// as the guide tells its readers to save scripts, it gives the network of examples/small.scr.

#include <gtest/gtest.h>

#include <string>

#include "files/file.h"
#include "files/script_import.h"
#include "network/network.h"
#include "support/network_compare.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace {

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

}  // namespace
