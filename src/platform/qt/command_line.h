// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// What the desktop program's command line asks for.
struct CommandLine {
  // The network file or script to open after the start-up notice; empty when none is named.
  std::string file;
  // True for --help, --version and a mistaken command line: the answer below is all there is
  // to do, and no window opens.
  bool answered = false;
  int exitStatus = 0;
  // The text to print: on stdout when exitStatus is 0, else on stderr.
  std::string answer;
};

// Reads the arguments as main received them, the program's name first. Needs no
// QApplication, so that --help and --version work without a display.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Prints the answer of an answered command line where it belongs; returns its exit status.
int PrintAnswer(const CommandLine& commandLine);
