// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's command line: what it asks for, and that --help and --version answer
// on the terminal without a window, even where no display could show one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_info.h"
#include "platform/qt/command_line.h"
#include "support/run_program.h"

namespace {

struct Case {
  std::vector<std::string> arguments;  // after the program's name
  bool answered;
  int exitStatus;
  std::string file;
  std::string answerHas;  // a piece of the answer; empty when there is none
};

TEST(CommandLineTest, ArgumentsGiveFileOrAnswer) {
  const Case cases[] = {
      {{}, false, 0, "", ""},
      {{"metro.ntw"}, false, 0, "metro.ntw", ""},
      {{"/maps/City Lines.SCR"}, false, 0, "/maps/City Lines.SCR", ""},
      // Names are bytes: one that is no UTF-8 comes back unchanged.
      {{"net\xe9.ntw"}, false, 0, "net\xe9.ntw", ""},
      // After "--" a name may begin with a dash.
      {{"--", "-odd.ntw"}, false, 0, "-odd.ntw", ""},
      {{"--help"}, true, 0, "", "Usage: linwerk [options] [FILE]"},
      {{"-h", "metro.ntw"}, true, 0, "", "Usage: linwerk"},
      {{"--version"}, true, 0, "", std::string("linwerk ") + kLinwerkVersion + "\n"},
      {{"-v"}, true, 0, "", "linwerk "},
      // Mistakes: a wrong option, and more than the one network the program holds.
      {{"--bogus"}, true, 2, "", "Unknown option 'bogus'"},
      {{"--help-all"}, true, 2, "", "Unknown option 'help-all'"},
      {{"a.ntw", "b.ntw"}, true, 2, "", "one file at most"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"linwerk"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(testing::PrintToString(arguments));
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.answered, c.answered);
    EXPECT_EQ(line.exitStatus, c.exitStatus);
    EXPECT_EQ(line.file, c.file);
    if (c.answerHas.empty()) {
      EXPECT_EQ(line.answer, "");
    } else {
      EXPECT_NE(line.answer.find(c.answerHas), std::string::npos) << line.answer;
      EXPECT_EQ(line.answer.back(), '\n');
    }
  }
}

// The program asked for the X11 platform with no display to reach: had it made its
// application object, it would have aborted instead of answering.
ProgramResult RunWithoutDisplay(const std::string& argument) {
  return RunProgram("/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                     "QT_QPA_PLATFORM=xcb", LINWERK_GUI_PATH, argument});
}

TEST(CommandLineTest, HelpAndVersionAnswerWithoutDisplay) {
  const ProgramResult help = RunWithoutDisplay("--help");
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_NE(help.out.find("Usage: linwerk [options] [FILE]"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find(std::string("The user guide: ") + kInstalledGuidePath + "\n"),
            std::string::npos)
      << help.out;
  EXPECT_EQ(help.err, "");

  const ProgramResult version = RunWithoutDisplay("--version");
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.out, std::string("linwerk ") + kLinwerkVersion + "\n");
}

// Found by a user: without a display the program aborted (status 134) with Qt's advice to
// reinstall it.
TEST(CommandLineTest, WithoutADisplayTheProgramSaysSoAndEndsWithOne) {
  const ProgramResult result =
      RunProgram("/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                                  "XDG_SESSION_TYPE=x11", LINWERK_GUI_PATH});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            "linwerk: cannot open a display: set DISPLAY, or QT_QPA_PLATFORM=offscreen for no "
            "window\n");
  EXPECT_EQ(result.out, "");
}

TEST(CommandLineTest, MistakeGoesToStderrWithUsageStatus) {
  const ProgramResult result = RunWithoutDisplay("--bogus");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("linwerk --help"), std::string::npos) << result.err;
}

}  // namespace
