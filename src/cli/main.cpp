// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/cli_failure.h"
#include "cli/commands.h"
#include "cli/shown_text.h"
#include "files/safe_save.h"

int main(int argc, char** argv) {
  IgnoreWriteSignals();
  // Skips the program name, so RunCli sees the arguments alone.
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    RunCli(args);
    return static_cast<int>(ExitStatus::Ok);
  } catch (const UsageError& error) {
    // The trailing space belongs to the command: "map" gives "see linwerk-cli map --help", while
    // an empty command gives "see linwerk-cli --help" without a double space.
    const std::string command = error.command().empty() ? "" : error.command() + " ";
    std::fprintf(stderr, "linwerk-cli: %s\nsee linwerk-cli %s--help\n",
                 ShownText(error.what()).c_str(), command.c_str());
    return static_cast<int>(error.status());
  } catch (const CliFailure& error) {
    std::fprintf(stderr, "linwerk-cli: %s\n", ShownText(error.what()).c_str());
    return static_cast<int>(error.status());
  } catch (const std::bad_alloc&) {
    // What the system refused beyond every check made before the work began.
    std::fprintf(stderr, "linwerk-cli: not enough memory\n");
    // bad_alloc derives from std::exception, so its handler must stay above the general one to
    // keep this message.
    return static_cast<int>(ExitStatus::BadFile);
  } catch (const std::exception& error) {
    // Whatever else is thrown as a standard exception still ends with a message and a defined exit
    // status.
    std::fprintf(stderr, "linwerk-cli: %s\n", ShownText(error.what()).c_str());
    return static_cast<int>(ExitStatus::BadFile);
  }
}
