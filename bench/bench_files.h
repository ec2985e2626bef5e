// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files for the benchmarks, all under one folder in /tmp.

#include <string>

#include "files/file.h"
#include "network/network.h"

// "/tmp/linwerk-bench-<uid>/<name>", the folder created on first use.
std::string BenchPath(const std::string& name);

// Removes the folder and every file in it.
void RemoveBenchFiles();

// Opens or creates the file; aborts the benchmark run when the system refuses.
File OpenOrDie(const std::string& path, File::Mode mode);

void SaveNetwork(const Network& network, const std::string& path);
void WriteText(const std::string& text, const std::string& path);
int64_t FileSize(const std::string& path);
