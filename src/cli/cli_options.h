// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
}
class Network;
struct StationList;
struct ThreadShortage;

// Options that several commands share, and the look-up of the stations they name.

enum class OutputFormat { Text, Csv, Json };

// Adds the required argument NETWORK: the network file or script the command reads.
void AddNetworkArgument(CLI::App& command, std::string& network);

// Adds --json, and --csv unless `withCsv` is false; at most one of them may be given.
void AddFormatOptions(CLI::App& command, OutputFormat& format, bool withCsv = true);

// Adds --threads N (1 or more); `threads` starts at DefaultThreads().
void AddThreadsOption(CLI::App& command, int& threads);
int DefaultThreads();
// Says on stderr that fewer threads than asked for could be started, and with how many the
// work goes on.
void WarnOfThreadShortage(const ThreadShortage& shortage);

// The station named `station` (UTF-8, any case) as its first node. Throws CliFailure with exit
// status 2 when the network has no such station.
int16_t StationNode(const Network& network, const std::string& station);

// The stations named, as indexes into `stations`, in list order without repeats; all stations
// when `names` is empty. Throws as StationNode does.
std::vector<int> ChooseStations(const Network& network, const StationList& stations,
                                const std::vector<std::string>& names);
