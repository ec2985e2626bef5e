// SPDX-License-Identifier: GPL-3.0-or-later
// linwerk-cli run as a program on small networks and scripts written into a temporary folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "files/file.h"
#include "files/script_import.h"
#include "network/network.h"
#include "support/memory_limit.h"
#include "support/network_builder.h"
#include "support/network_files.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;

// A network of the given nodes with links both ways, saved to `path`.
void SaveNetwork(const std::vector<std::string>& names, const std::vector<Link>& links,
                 const std::string& path) {
  WriteNetworkFile(BuildNetwork(names, links, {"Red"}), path);
}

// A script from its text lines, each ended with CR LF.
std::string Script(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Changes of 0 seconds both ways at X: the walk back must step back from a dead end.
const std::string kZeroChangeScript =
    Script({"R-B", "0",    "B-R", "0", "*",   "Red", "R",   "Mill", "300", "X",
            "*",   "Blue", "B",   "P", "100", "X",   "100", "D",    "*",   "*"});

// JSON output is compared as JSON, keys in order: one line, the same values as `expected`.
void ExpectJson(const std::string& out, const std::string& expected) {
  ASSERT_TRUE(out.ends_with("\n")) << out;
  EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
  EXPECT_EQ(nlohmann::ordered_json::parse(out), nlohmann::ordered_json::parse(expected)) << out;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ash (Red) - Elm (Red) - Elm (Blue) - Oak (Blue): 100, 30 and 200 seconds.
    SaveNetwork({"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"},
                {{0, 1, 100}, {1, 2, 30}, {2, 3, 200}}, dir_.File("line.ntw"));
    // Oak is reached on the Blue line first, but the route ends at its first node, Oak (Red).
    SaveNetwork({"Ash (Red)", "Oak (Red)", "Ash (Blue)", "Oak (Blue)"},
                {{0, 1, 400}, {2, 3, 100}, {0, 2, 60}, {1, 3, 60}}, dir_.File("two-lines.ntw"));
    dir_.Write("two.ntw", kTwoNodeFile);
    dir_.Write("zero.scr", kZeroChangeScript);
  }

  ProgramResult Run(const std::vector<std::string>& args) { return RunProgram(CliPath(), args); }
  std::string Path(const std::string& name) const { return dir_.File(name); }

  TempDir dir_;
};

// [SECTION] route

TEST_F(CliTest, RouteListsNodesInTravelOrderWithTheTime) {
  struct {
    const char* what;
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {"one line, a change of line on the way",
       {"route", "line.ntw", "Ash", "Oak"},
       "route: 4\nAsh (Red)\nElm (Red)\nElm (Blue)\nOak (Blue)\ntime: 330\n"},
      {"with the distance of every settled node",
       {"route", "line.ntw", "Ash", "Oak", "--distances"},
       "route: 4\nAsh (Red)\nElm (Red)\nElm (Blue)\nOak (Blue)\ntime: 330\n"
       "distance 0 0\ndistance 1 100\ndistance 2 130\ndistance 3 330\n"},
      {"the option first; the route ends where the destination is reached soonest",
       {"route", "--distances", "line.ntw", "Oak", "Elm"},
       "route: 2\nOak (Blue)\nElm (Blue)\ntime: 200\n"
       "distance 0 330\ndistance 1 230\ndistance 2 200\ndistance 3 0\n"},
      {"the destination's later node is reached sooner than its first",
       {"route", "two-lines.ntw", "Ash", "Oak", "--distances"},
       "route: 2\nAsh (Blue)\nOak (Blue)\ntime: 100\n"
       "distance 0 0\ndistance 1 160\ndistance 2 0\ndistance 3 100\n"},
      {"stations in any case",
       {"route", "two.ntw", "p", "Q"},
       "route: 2\nP (L)\nQ (L)\ntime: 120\n"},
      {"start and destination in one station",
       {"route", "line.ntw", "Elm", "elm"},
       "route: 1\nElm (Red)\ntime: 0\n"},
      {"a script, with changes of 0 seconds both ways",
       {"route", "zero.scr", "P", "D"},
       "route: 3\nP (Blue)\nX (Blue)\nD (Blue)\ntime: 300\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      if (arg.find('.') != std::string::npos) arg = Path(arg);
    }
    const ProgramResult result = Run(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(CliTest, RouteWithoutARouteSaysNone) {
  // Links are directed: Far can be left but not reached.
  Network network;
  network.AppendNode("Near (X)");
  network.AppendNode("Far (X)");
  network.SetLinkTime(1, 0, 10);
  WriteNetworkFile(network, Path("oneway.ntw"));
  const ProgramResult result = Run({"route", Path("oneway.ntw"), "Near", "Far", "--distances"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "route: 0\ntime: none\ndistance 0 0\n");
}

TEST_F(CliTest, RouteConvertsNamesBetweenUtf8AndWindows1252) {
  SaveNetwork({"Z\xFCrich (S)", "\xC4pfelh\xFCgel (S)"}, {{0, 1, 90}}, Path("umlaut.ntw"));
  // The station arguments in UTF-8, in other cases: "zürich", "ÄPFELHÜGEL".
  const ProgramResult result =
      Run({"route", Path("umlaut.ntw"), "z\xC3\xBCrich", "\xC3\x84PFELH\xC3\x9CGEL"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "route: 2\nZ\xC3\xBCrich (S)\n\xC3\x84pfelh\xC3\xBCgel (S)\ntime: 90\n");
}

TEST_F(CliTest, UnknownStationExitsWithTwo) {
  for (const auto& args : {std::vector<std::string>{"route", Path("two.ntw"), "Nowhere", "Q"},
                           std::vector<std::string>{"route", Path("two.ntw"), "P", "Nowhere"},
                           std::vector<std::string>{"route", Path("two.ntw"), "P (L)", "Q"}}) {
    SCOPED_TRACE(args[2] + " -> " + args[3]);
    const ProgramResult result = Run(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("unknown station"), std::string::npos) << result.err;
  }
}

// [SECTION] A script and its imported network file

TEST_F(CliTest, ImportWritesTheBytesOfSaveAndRoutesAlike) {
  const ProgramResult imported = Run({"import", Path("zero.scr"), Path("zero.ntw")});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(imported.out, "");

  Network network;
  {
    auto script = File::Open(Path("zero.scr"), File::Mode::Read);
    ASSERT_TRUE(script);
    ImportScript(*script, network);
  }
  WriteNetworkFile(network, Path("expected.ntw"));
  EXPECT_EQ(dir_.Read("zero.ntw"), dir_.Read("expected.ntw"));

  for (const char* name : {"zero.scr", "zero.ntw"}) {
    SCOPED_TRACE(name);
    const ProgramResult route = Run({"route", Path(name), "Mill", "D", "--distances"});
    EXPECT_EQ(route.exitCode, 0);
    EXPECT_EQ(route.out,
              "route: 4\nMill (Red)\nX (Red)\nX (Blue)\nD (Blue)\ntime: 480\n"
              "distance 0 0\ndistance 1 330\ndistance 2 480\ndistance 3 330\ndistance 4 480\n");
    EXPECT_EQ(Run({"dump", Path(name)}).out, Run({"dump", Path("zero.scr")}).out);
  }
}

// A refused script leaves the target as it was: absent, or holding its old bytes.
TEST_F(CliTest, RefusedScriptWritesNothing) {
  dir_.Write("broken.scr", "*\r\nRed\rR\r\n");
  dir_.Write("old.ntw", "old bytes");
  for (const char* target : {"new.ntw", "old.ntw"}) {
    SCOPED_TRACE(target);
    const ProgramResult result = Run({"import", Path("broken.scr"), Path(target)});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("No LF after CR!!!! (well, this is better than a GP fault)"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("line 2"), std::string::npos) << result.err;
  }
  EXPECT_FALSE(dir_.Exists("new.ntw"));
  EXPECT_EQ(dir_.Read("old.ntw"), "old bytes");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    ++files;
  }
  EXPECT_EQ(files, 6) << "no temporary file left behind";
}

TEST_F(CliTest, ImportIntoAMissingFolderFails) {
  const ProgramResult result = Run({"import", Path("zero.scr"), Path("no/such/folder/x.ntw")});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("cannot write"), std::string::npos) << result.err;
}

// An existing target is replaced as the editor's Save replaces it: a link stays a link and the
// file it leads to keeps its permissions.
TEST_F(CliTest, ImportThroughALinkReplacesTheFileItLeadsToKeepingItsPermissions) {
  namespace fs = std::filesystem;
  constexpr fs::perms kKept =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  dir_.Write("kept.ntw", "old bytes");
  fs::permissions(Path("kept.ntw"), kKept);
  fs::create_symlink(Path("kept.ntw"), Path("link.ntw"));
  const ProgramResult result = Run({"import", Path("zero.scr"), Path("link.ntw")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(fs::is_symlink(Path("link.ntw")));
  EXPECT_EQ(fs::status(Path("kept.ntw")).permissions() & fs::perms::all, kKept);
  EXPECT_EQ(Run({"dump", Path("kept.ntw")}).out, Run({"dump", Path("zero.scr")}).out);
}

// A network file of 1.28 MB, more than a pipe holds and than one write block.
std::string FourHundredStationScript() {
  std::vector<std::string> lines = {"*", "Long", "L"};
  for (int s = 0; s < 400; ++s) {
    if (s > 0) lines.push_back("100");
    lines.push_back("S" + std::to_string(s));
  }
  lines.insert(lines.end(), {"*", "*"});
  return Script(lines);
}

// A pipe whose reader goes away and a file-size limit make writes fail; the signals that come
// with them must not end the program without a word: it says why, keeps the old file and
// leaves no temporary file. A pipe that nobody reads is refused at once.
TEST_F(CliTest, WritesThatThePipeOrTheSizeLimitStopAreReported) {
  // The program must ignore the signals itself: an ignored signal would pass on to it from here.
  std::signal(SIGPIPE, SIG_DFL);
  std::signal(SIGXFSZ, SIG_DFL);
  const std::string script = dir_.Write("long.scr", FourHundredStationScript());
  dir_.Write("old.ntw", "old bytes");
  ASSERT_EQ(::mkfifo(Path("lonely.ntw").c_str(), 0600), 0);
  const std::string import = "timeout 20 " + CliPath() + " import " + script + " ";
  const struct {
    const char* what;
    std::string command;
    const char* message;
  } cases[] = {
      {"a pipe whose reader goes away",
       import + "/dev/stdout | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}", "Broken pipe"},
      {"a file-size limit", "ulimit -f 64; " + import + Path("old.ntw"), "File too large"},
      {"a pipe that nobody reads", import + Path("lonely.ntw"), "no program reads from the pipe"},
  };
  const auto before = [this] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> names = before();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult result = RunProgram("/bin/bash", {"-c", c.command});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("linwerk-cli: cannot write "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(dir_.Read("old.ntw"), "old bytes");
    EXPECT_EQ(before(), names) << "a file was left behind";
  }
}

// Found by a user: `linwerk-cli dump X | head` said "cannot write the output: Broken pipe" and
// ended with 1. Printing to a pipe whose reader has gone ends quietly, by the signal, as the
// other tools of a pipeline do (status 141 in the shell); a save to a file that is a pipe still
// says so (above).
TEST_F(CliTest, PrintingToAPipeWhoseReaderWentEndsQuietly) {
  std::signal(SIGPIPE, SIG_DFL);
  const std::string script = dir_.Write("long.scr", FourHundredStationScript());
  const std::string cli = "timeout 20 " + CliPath();
  for (const std::string& command :
       {cli + " matrix " + script, cli + " import " + script + " -"}) {  // more than a pipe holds
    SCOPED_TRACE(command);
    const ProgramResult result = RunProgram(
        "/bin/bash", {"-c", command + " | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}"});
    EXPECT_EQ(result.exitCode, 128 + SIGPIPE);
    EXPECT_EQ(result.err, "");
  }
}

// [SECTION] dump

TEST_F(CliTest, DumpPrintsTheNetworkAsJson) {
  const ProgramResult result = Run({"dump", Path("two.ntw")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ExpectJson(result.out,
             "{\"nodes\": [\"P (L)\", \"Q (L)\"], \"types\": [{\"name\": \"L\", \"speed\": 100}], "
             "\"links\": [{\"from\": 0, \"to\": 1, \"time\": 120, \"type\": 0}, "
             "{\"from\": 1, \"to\": 0, \"time\": 120, \"type\": 0}]}\n");
}

TEST_F(CliTest, DumpListsEveryCellWithATimeOrAType) {
  Network network;
  network.AppendNode("Quote \" and \\ (A)");
  network.AppendNode("Tab\there\x01 \xE9 (A)");
  network.SetLinkTime(0, 1, -7);  // a switched-off link
  network.SetLinkType(1, 0, 3);   // a type without a time
  network.SetLinkTime(1, 1, 0);
  network.AppendType("A", 65535);
  WriteNetworkFile(network, Path("cells.ntw"));
  const ProgramResult result = Run({"dump", Path("cells.ntw")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ExpectJson(result.out,
             "{\"nodes\": [\"Quote \\\" and \\\\ (A)\", \"Tab\\there\\u0001 \xC3\xA9 (A)\"], "
             "\"types\": [{\"name\": \"A\", \"speed\": 65535}], "
             "\"links\": [{\"from\": 0, \"to\": 1, \"time\": -7, \"type\": 0}, "
             "{\"from\": 1, \"to\": 0, \"time\": -1, \"type\": 3}, "
             "{\"from\": 1, \"to\": 1, \"time\": 0, \"type\": 0}]}\n");
}

TEST_F(CliTest, DumpOfAnEmptyNetwork) {
  dir_.Write("empty.ntw", "");
  const ProgramResult result = Run({"dump", Path("empty.ntw")});
  EXPECT_EQ(result.exitCode, 0);
  ExpectJson(result.out, "{\"nodes\":[],\"types\":[],\"links\":[]}\n");
}

// [SECTION] section-time

TEST_F(CliTest, SectionTimePrintsOneLinePerValue) {
  const ProgramResult result = Run({"section-time", "-1", "0", "1", "10", "50", "100", "200",
                                    "1000", "1640", "32767", "-32768", "+10"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out,
            "-1 58\n0 59\n1 60\n10 68\n50 105\n100 150\n200 240\n1000 962\n1640 1540\n"
            "32767 29632\n-32768 -29513\n10 68\n");
}

// [SECTION] Arguments and failures

TEST_F(CliTest, HelpGoesToStdout) {
  const ProgramResult result = Run({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  for (const char* form : {"route NETWORK FROM TO [--distances]", "dump NETWORK",
                           "import SCRIPT OUT", "section-time VALUE..."}) {
    EXPECT_NE(result.out.find(form), std::string::npos) << form;
  }
}

// Found by a user: every mistake printed the whole usage of every command. One line says what
// is wrong, the next where to read more.
TEST_F(CliTest, WrongArgumentsExitWithTwoAndOneLineThatSaysWhy) {
  const std::string two = Path("two.ntw");
  const struct {
    std::vector<std::string> args;
    const char* command;  // the help the second line points to; "" for the program's own
  } bad[] = {
      {{}, ""},
      {{"plan"}, ""},                                   // no such command
      {{"route", two, "P"}, "route"},                   // too few
      {{"route", two, "P", "Q", "R"}, "route"},         // too many
      {{"route", two, "P", "Q", "--fast"}, "route"},    // unknown option
      {{"dump"}, "dump"},                               // no network
      {{"dump", two, two}, "dump"},                     // two networks
      {{"import", Path("zero.scr")}, "import"},         // no target
      {{"section-time"}, "section-time"},               // no value
      {{"section-time", "40000"}, "section-time"},      // beyond 16 bits
      {{"section-time", "12", "1.5"}, "section-time"},  // not whole
      {{"section-time", "abc"}, "section-time"},        // not a number
      {{"section-time", ""}, "section-time"},           // empty
      {{"section-time", "+-5"}, "section-time"},        // two signs
      {{"section-time", "-+5"}, "section-time"},        // two signs
      {{"section-time", "++5"}, "section-time"},        // two signs
      {{"--help", "route"}, ""},                        // help takes nothing
      {{"--bogus"}, ""},                                // no such option
  };
  for (const auto& c : bad) {
    std::string shown;
    for (const std::string& arg : c.args) shown += "[" + arg + "] ";
    SCOPED_TRACE(shown);
    const ProgramResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "") << "nothing on stdout, not even the values before a bad one";
    const std::string see =
        std::string("see linwerk-cli ") + c.command + (*c.command ? " " : "") + "--help\n";
    ASSERT_GT(result.err.size(), see.size()) << result.err;
    EXPECT_EQ(result.err.rfind("linwerk-cli: ", 0), 0u) << result.err;
    EXPECT_EQ(result.err.substr(result.err.size() - see.size()), see) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
  }
}

// Found by a user: an unknown command was reported as "A subcommand is required".
TEST_F(CliTest, AnUnknownCommandIsNamedWithTheCommandsThereAre) {
  const ProgramResult result = Run({"plan", Path("two.ntw")});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err.rfind("linwerk-cli: unknown command: plan (commands: route, ", 0), 0u)
      << result.err;
  for (const char* command : {" dump", " import", " section-time)"}) {
    EXPECT_NE(result.err.find(command), std::string::npos) << command;
  }
}

TEST_F(CliTest, UnreadableOrBadFilesExitWithOne) {
  dir_.Write("negative.ntw", "\xFF\xFF\x00\x00"s);
  dir_.Write("short.ntw", kTwoNodeFile.substr(0, 30));
  dir_.Write("cut.ntw", kTwoNodeFile.substr(0, 50));
  dir_.Write("cut.SCR", "*\r\nRed\r\n");
  struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"dump", Path("missing.ntw")}, "cannot open"},
      {{"dump", dir_.path().string()}, "folder"},
      {{"dump", Path("negative.ntw")}, "byte 0: the node count -1 is negative"},
      {{"dump", Path("short.ntw")}, "byte 0: the file has 30 bytes, too few for 2 nodes"},
      {{"route", Path("cut.ntw"), "P", "Q"}, "byte 46: the file ends inside the name of node 1"},
      {{"route", Path("cut.SCR"), "P", "Q"}, "the script ends"},
      {{"import", Path("missing.scr"), Path("x.ntw")}, "cannot open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const ProgramResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.args[1]), std::string::npos) << "names the file: " << result.err;
  }
}

// linwerk-cli with a terminal as its standard input, on which the user types only Ctrl-D.
ProgramResult RunOnTerminal(const std::vector<std::string>& args, const TempDir& dir) {
  ProgramResult result;
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) return result;
  const int input = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
  if (input < 0) return result;
  const std::string out = dir.File("terminal.out");
  const std::string err = dir.File("terminal.err");
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(input, STDIN_FILENO);
    ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    std::vector<std::string> words = {CliPath()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  const char endOfInput = 4;  // Ctrl-D on an empty line
  EXPECT_EQ(::write(terminal, &endOfInput, 1), 1);
  int status = 0;
  for (int waited = 0; waited < 1000 && ::waitpid(child, &status, WNOHANG) == 0; ++waited) {
    ::usleep(10'000);
  }
  if (::waitpid(child, &status, WNOHANG) == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  ::close(input);
  ::close(terminal);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadWholeFile(out);
  result.err = ReadWholeFile(err);
  return result;
}

// "-" reads the standard input, and a named pipe is read like a file; only where someone types
// the input does the program say that it waits for it.
TEST_F(CliTest, ReadsStandardInputAndPipes) {
  ASSERT_EQ(::mkfifo(Path("pipe.ntw").c_str(), 0600), 0);
  const std::string cli = CliPath();
  const std::string dumped = Run({"dump", Path("two.ntw")}).out;
  const struct {
    const char* what;
    std::string command;
  } cases[] = {
      {"a file as standard input", cli + " dump - < " + Path("two.ntw")},
      {"a pipe as standard input", "cat " + Path("two.ntw") + " | " + cli + " dump -"},
      {"a named pipe", "cat " + Path("two.ntw") + " > " + Path("pipe.ntw") + " & " + cli +
                           " dump " + Path("pipe.ntw")},
      {"a script from standard input",
       cli + " import - " + Path("piped.ntw") + " < " + Path("zero.scr") + " && " + cli + " dump " +
           Path("piped.ntw") + " | cmp - <(" + cli + " dump " + Path("zero.scr") + ") && " + cli +
           " dump " + Path("two.ntw")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult result = RunProgram("/bin/bash", {"-c", c.command});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, dumped);
    EXPECT_EQ(result.err, "");
  }
  const ProgramResult typed = RunOnTerminal({"dump", "-"}, dir_);
  EXPECT_EQ(typed.exitCode, 0) << typed.err;
  EXPECT_EQ(typed.out, "{\"nodes\":[],\"types\":[],\"links\":[]}\n");
  EXPECT_EQ(typed.err, "linwerk-cli: reading from standard input (end it with Ctrl-D)\n");
}

// Under a memory limit a network too large for it is refused with what it would need.
TEST_F(CliTest, NetworkTooLargeForMemoryExitsWithOne) {
  if (kAddressSanitizerBuild) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  if (const std::string outer = OuterAddressSpaceLimit(); !outer.empty()) GTEST_SKIP() << outer;
  // 32765 nodes, 8.6 GB long, nearly all of it a hole: every cell a link of 0 s.
  const std::string sparse = AllLinkedNetworkFile(dir_, "huge.ntw", 32765);
  ASSERT_FALSE(sparse.empty());
  const std::string script = dir_.Write("long.scr", OneStationScript(5000));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"dump", sparse}, sparse + ": not enough memory for 32765 nodes (needs about 6.5 GB)"},
      {{"import", script, Path("long.ntw")},
       script + ": not enough memory for 5000 nodes (needs about 0.20 GB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    std::string command = "ulimit -v 60000; exec " + CliPath();
    for (const std::string& arg : c.args) command += " " + arg;
    const ProgramResult result = RunProgram("/bin/bash", {"-c", command});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "linwerk-cli: " + c.message + "\n");
  }
  EXPECT_FALSE(dir_.Exists("long.ntw"));
}

TEST_F(CliTest, FailedOutputExitsWithOne) {
  const ProgramResult result = RunProgram(CliPath(), {"dump", Path("two.ntw")}, "/dev/full");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("cannot write the output"), std::string::npos) << result.err;
}

}  // namespace
