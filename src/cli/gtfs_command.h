// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "cli/cli_failure.h"
#include "files/gtfs_import.h"

class TextOutput;

// What `linwerk-cli gtfs` is asked to do.
struct GtfsCommandOptions {
  std::string feed;    // a .zip file or a folder of tables
  std::string output;  // the network file to write
  GtfsOptions import;
};

// Imports the feed, writes the network file safely and prints the summary. Returns
// ExitStatus::Ok; a feed that cannot be read or is refused, or a file that cannot be written,
// throws CliFailure with ExitStatus::BadFile, and nothing is written then.
ExitStatus RunGtfsCommand(const GtfsCommandOptions& options, TextOutput& out);
