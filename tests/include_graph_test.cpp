// SPDX-License-Identifier: GPL-3.0-or-later
// Inside every folder of src/ the files form layers too: a header and its source (one stem) may
// include the headers of their folder only where no include leads back to them, so that no
// circle runs through a folder. The layers between folders are the build's business.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A header and its source: "network/network" for network/network.h and network/network.cpp.
using Unit = std::string;

// One include between two units of the same folder, as written.
struct Include {
  std::string file;  // the including file, from the top of the tree
  Unit to;
};

std::string Stem(const fs::path& relative) {
  return (relative.parent_path() / relative.stem()).generic_string();
}

// Every include in the tree under `root` that names a header of the including file's own
// folder, other than the file's own header, grouped by the including unit.
std::map<Unit, std::vector<Include>> IncludesWithinFolders(const fs::path& root) {
  static const std::regex kQuoted(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::map<Unit, std::vector<Include>> units;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) {
      continue;
    }
    const fs::path relative = path.lexically_relative(root);
    const Unit unit = Stem(relative);
    std::vector<Include>& includes = units[unit];
    std::ifstream in(path);
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
      if (!std::regex_search(line, match, kQuoted)) continue;
      const fs::path included(match[1].str());
      if (included.parent_path() != relative.parent_path()) continue;
      if (Stem(included) != unit) includes.push_back({relative.generic_string(), Stem(included)});
    }
  }
  return units;
}

// The includes of one circle through a folder for each circle found (a depth-first walk that
// reports the includes from the unit it meets again back to it), empty when there is none.
std::vector<std::vector<Include>> IncludeCircles(const fs::path& root) {
  const std::map<Unit, std::vector<Include>> units = IncludesWithinFolders(root);
  enum class Mark { Unvisited, OnPath, Done };
  std::map<Unit, Mark> marks;
  std::vector<Include> path;
  std::vector<std::vector<Include>> circles;
  const auto walk = [&](const auto& self, const Unit& unit) -> void {
    marks[unit] = Mark::OnPath;
    const auto found = units.find(unit);
    if (found != units.end()) {
      for (const Include& include : found->second) {
        path.push_back(include);
        if (marks[include.to] == Mark::OnPath) {
          auto start = path.begin();
          while (Stem(fs::path(start->file)) != include.to) ++start;
          circles.emplace_back(start, path.end());
        } else if (marks[include.to] == Mark::Unvisited) {
          self(self, include.to);
        }
        path.pop_back();
      }
    }
    marks[unit] = Mark::Done;
  };
  for (const auto& [unit, includes] : units) {
    if (marks[unit] == Mark::Unvisited) walk(walk, unit);
  }
  return circles;
}

std::string Describe(const std::vector<Include>& circle) {
  std::string text;
  for (const Include& include : circle) text += "\n  " + include.file + " -> " + include.to + ".h";
  return text;
}

// A small tree of files, each with its text.
void WriteTree(const fs::path& root, const std::map<std::string, std::string>& files) {
  for (const auto& [name, text] : files) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name) << text;
  }
}

TEST(IncludeCircles, AreFoundOnlyWhereAnIncludeLeadsBack) {
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
    size_t circles;
  } cases[] = {
      {"layers: a over b over c, and a file's own header",
       {{"x/a.h", "#include \"x/b.h\"\n"},
        {"x/a.cpp", "#include \"x/a.h\"\n#include \"x/c.h\"\n"},
        {"x/b.h", "#include \"x/c.h\"\n"},
        {"x/c.h", "#include <vector>\n"}},
       0},
      {"the same names in two folders are two units",
       {{"x/a.h", "#include \"y/a.h\"\n"}, {"y/a.cpp", "#include \"x/a.h\"\n"}},
       0},
      {"a declaration kept above its definition",
       {{"x/search.h", ""},
        {"x/search.cpp", "#include \"x/search.h\"\n#include \"x/trace.h\"\n"},
        {"x/trace.h", ""},
        {"x/trace.cpp", "#include \"x/trace.h\"\n  #include \"x/search.h\"\n"}},
       1},
      {"a circle over three units through a header",
       {{"x/a.h", "#include \"x/b.h\"\n"},
        {"x/b.h", "#include \"x/c.h\"\n"},
        {"x/c.cpp", "#  include \"x/a.h\"\n"}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir tree;
    WriteTree(tree.path(), c.files);
    const std::vector<std::vector<Include>> circles = IncludeCircles(tree.path());
    ASSERT_EQ(circles.size(), c.circles);
    for (const auto& circle : circles) EXPECT_GE(circle.size(), 2u) << Describe(circle);
  }
}

TEST(IncludeCircles, NoneRunsThroughAFolderOfTheSources) {
  for (const std::vector<Include>& circle : IncludeCircles(SourcePath("src"))) {
    ADD_FAILURE() << "a circle of includes:" << Describe(circle);
  }
}

}  // namespace
