// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// Exit statuses of linwerk-cli.
enum class ExitStatus { Ok = 0, BadFile = 1, BadArguments = 2 };

// Ends the command with a message on stderr and the given exit status.
class CliFailure : public std::runtime_error {
 public:
  CliFailure(ExitStatus status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  ExitStatus status() const { return status_; }

 private:
  ExitStatus status_;
};

// Wrong arguments: the message and where to read more, exit status 2.
class UsageError : public CliFailure {
 public:
  explicit UsageError(const std::string& message) : CliFailure(ExitStatus::BadArguments, message) {}

  // The command whose arguments were wrong; empty when no command was named.
  const std::string& command() const { return command_; }
  void SetCommand(std::string command) { command_ = std::move(command); }

 private:
  std::string command_;
};
