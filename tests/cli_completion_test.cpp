// SPDX-License-Identifier: GPL-3.0-or-later
// The bash completion that linwerk-cli makes of its own commands and options, sourced into bash
// as the package installs it: it offers every command that --help names and no other, each
// command's options, and for each argument the files of the types it takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using Words = std::vector<std::string>;

// LINWERK_BINARY_DIR is a macro with the build folder, so the script tested is the one generated
// there and not one installed on the system.
std::string CompletionPath() {
  return std::string(LINWERK_BINARY_DIR) + "/completion/linwerk-cli";
}

// What bash offers, sorted, for the command line `words` whose last word is being typed, in
// `folder`.
Words Offered(const Words& words, const std::string& folder) {
  // Quoting keeps a word with spaces together and turns an empty word into '', the state after
  // typing a space. The words themselves must not contain a single quote.
  std::string line;
  for (const std::string& word : words) line += " '" + word + "'";
  // Sets the variables that bash itself fills on a press of Tab: COMP_WORDS with the program's
  // name first, and COMP_CWORD with the index of the last word, so words must not be empty. The
  // steps are joined by && so that a failure in any of them shows in the exit code. --norc keeps
  // the user's own startup file out.
  const std::string script = "cd '" + folder + "' && source '" + CompletionPath() +
                             "' && COMP_WORDS=(" + line +
                             ") && COMP_CWORD=" + std::to_string(words.size() - 1) +
                             " && _linwerk_cli && printf '%s\\n' \"${COMPREPLY[@]}\"";
  const ProgramResult result = RunProgram("/bin/bash", {"--norc", "-c", script});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  Words offered;
  std::istringstream lines(result.out);
  for (std::string offer; std::getline(lines, offer);) {
    // With nothing to offer, printf still prints one blank line, which must not count as an offer.
    if (!offer.empty()) offered.push_back(offer);
  }
  // Sorts by character code, capitals before small letters, so expected lists have to be written
  // as B.NTW, D.SCR, a.ntw.
  std::sort(offered.begin(), offered.end());
  return offered;
}

// The commands that `linwerk-cli --help` shows a usage line for.
Words CommandsInHelp() {
  const ProgramResult help = RunProgram(CliPath(), {"--help"});
  // The second group is the command. It must begin with a small letter, which keeps out usage
  // lines where an option such as --help follows the program's name.
  const std::regex usage(R"(^(usage:| +) linwerk-cli ([a-z][a-z-]*)( |$))");
  Words commands;
  std::istringstream lines(help.out);
  std::smatch match;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, match, usage)) commands.push_back(match[2]);
  }
  std::sort(commands.begin(), commands.end());
  return commands;
}

class CliCompletionTest : public ::testing::Test {
 protected:
  CliCompletionTest() {
    // Two names have their ending in capitals to show that case does not matter. A content of "x"
    // is enough, because files are offered by name and not by what they hold.
    for (const char* name :
         {"a.ntw", "B.NTW", "c.scr", "D.SCR", "e.zip", "f.txt", "h.svg", "i.geojson"}) {
      folder_.Write(name, "x");
    }
    std::filesystem::create_directory(folder_.path() / "maps");
    folder_.Write("maps/g.ntw", "x");
  }

  Words Complete(const Words& words) const { return Offered(words, folder_.path().string()); }

  TempDir folder_;
};

TEST_F(CliCompletionTest, OffersEveryCommandThatHelpNamesAndNoOther) {
  const Words commands = CommandsInHelp();
  // Guards the comparison below: if the pattern no longer matched the help, an empty list could
  // agree with an empty offer.
  ASSERT_GE(commands.size(), 9u) << "the help names its commands";
  Words offered = Complete({"linwerk-cli", ""});
  // The options that stand beside the commands are removed before the comparison and checked
  // separately below.
  offered.erase(std::remove_if(offered.begin(), offered.end(),
                               [](const std::string& word) { return word.rfind("--", 0) == 0; }),
                offered.end());
  EXPECT_EQ(offered, commands);
  EXPECT_EQ(Complete({"linwerk-cli", "--"}), (Words{"--help", "--version"}));
}

TEST_F(CliCompletionTest, EachArgumentOffersTheFilesOfItsTypeAndFolders) {
  const Words networks = {"B.NTW", "D.SCR", "a.ntw", "c.scr", "e.zip", "maps"};
  // The last word is the one being completed. Values of options must not be counted as arguments:
  // after "--threads 2 --from Oak" the network is still to come, and "--route" takes two stations,
  // so "Oak Elm a.ntw" leaves the picture as the next argument. Where a station, a day or a number
  // is expected, nothing is offered, not even folders.
  const struct {
    Words words;
    Words offered;
  } cases[] = {
      {{"linwerk-cli", "r"}, {"reach", "route"}},
      {{"linwerk-cli", "route", ""}, networks},
      {{"linwerk-cli", "route", "a"}, {"a.ntw"}},
      {{"linwerk-cli", "route", "a.ntw", ""}, {}},  // a station
      {{"linwerk-cli", "route", "--json", ""}, networks},
      {{"linwerk-cli", "route", "--d"}, {"--distances"}},
      {{"linwerk-cli", "gtfs", "--min"}, {"--min-change"}},
      {{"linwerk-cli", "compare", "a.ntw", ""}, networks},
      {{"linwerk-cli", "import", ""}, {"D.SCR", "c.scr", "maps"}},
      {{"linwerk-cli", "import", "c.scr", ""}, {"B.NTW", "a.ntw", "maps"}},
      {{"linwerk-cli", "gtfs", ""}, {"e.zip", "maps"}},
      {{"linwerk-cli", "gtfs", "--date", ""}, {}},  // a day
      {{"linwerk-cli", "gtfs", "--date", "20260706", ""}, {"e.zip", "maps"}},
      {{"linwerk-cli", "matrix", "--threads", "2", "--from", "Oak", ""}, networks},
      {{"linwerk-cli", "dump", "maps/"}, {"maps/g.ntw"}},
      {{"linwerk-cli", "map", "a.ntw", ""}, {"h.svg", "maps"}},  // a picture to write
      {{"linwerk-cli", "map", "a.ntw", "--coordinates", ""}, {"i.geojson", "maps"}},
      {{"linwerk-cli", "map", "a.ntw", "--compare", ""}, networks},
      {{"linwerk-cli", "map", "a.ntw", "--route", "Oak", ""}, {}},  // the second station
      {{"linwerk-cli", "map", "--route", "Oak", "Elm", "a.ntw", ""}, {"h.svg", "maps"}},
      {{"linwerk-cli", "section-time", "1", ""}, {}},
      {{"linwerk-cli", "plan", ""}, {}},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& word : c.words) shown += "[" + word + "] ";
    SCOPED_TRACE(shown);
    EXPECT_EQ(Complete(c.words), c.offered);
  }
}

}  // namespace
