// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files for the benchmarks, all under one folder in /tmp.

#include <string>
#include <vector>

#include "files/file.h"
#include "network/network.h"

// "/tmp/linwerk-bench-<uid>-<pid>/<name>", the folder created on first use.
std::string BenchPath(const std::string& name);

// Removes the folder and every file in it.
void RemoveBenchFiles();

// Opens or creates the file; aborts the benchmark run when the system refuses.
File OpenOrDie(const std::string& path, File::Mode mode);

void SaveNetwork(const Network& network, const std::string& path);
void WriteText(const std::string& text, const std::string& path);
int64_t FileSize(const std::string& path);

struct ChildRun {
  double seconds = -1;
  double peakMiB = 0;
};

// Runs a program with its stdout to /dev/null and waits for it: its wall time and peak memory;
// seconds -1 when it could not run or failed.
ChildRun Run(std::vector<std::string> arguments);

// The middle value (the upper of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);
