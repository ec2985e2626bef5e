// SPDX-License-Identifier: GPL-3.0-or-later
// The GTFS import as a whole program against unpacking the same feed. Each iteration runs
// `unzip -p FEED` (output to /dev/null) and then `linwerk-cli gtfs FEED OUT` (which also writes
// the side file of coordinates) in fresh processes,
// so that both see the same load of the machine; the time of an iteration is the import's.
//   gtfs/Import/<feed>
//   gtfs/ImportLegs/<feed>   with --date 20261006 --window 07:00-09:00 --legs
// Counters: stopTimes (rows of stop_times.txt), unzipSeconds and importSeconds (medians),
// ratio = importSeconds / unzipSeconds, importPeakMiB and unzipPeakMiB (the largest resident
// size of each child). The feed "subway-full" is made in the set-up from the weekday subway
// feed: its trips repeated under new ids, an hour later each time, until stop_times.txt has
// the 565 093 rows of the whole subway timetable. A child's peak includes the few MiB of this
// program at the moment it starts the child.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_main.h"
#include "files/byte_source.h"
#include "files/gtfs_feed.h"
#include "support/gtfs_feeds.h"

namespace {

constexpr size_t kFullSubwayStopTimes = 565093;

std::string ReadTable(GtfsFeed& feed, const std::string& name) {
  std::string text;
  const auto table = feed.OpenTable(name);
  if (!table) return text;
  std::vector<char> block(1 << 20);
  for (size_t got; (got = table->Read(block.data(), block.size())) > 0;)
    text.append(block.data(), got);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string::npos ? comma : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

std::string Later(const std::string& time, int hours) {
  if (time.size() < 8) return time;
  const int hour = std::stoi(time.substr(0, time.size() - 6)) + hours;
  char text[16];
  std::snprintf(text, sizeof text, "%02d", hour);
  return text + time.substr(time.size() - 6);
}

// The weekday subway feed with its trips repeated until stop_times.txt has `rows` rows. The
// subway's trips.txt and stop_times.txt hold no quoted fields.
std::string FullSubwayZip(size_t rows) {
  const auto feed = OpenGtfsFeed(PROJECT_SOURCE_DIR "/tests/data/gtfs/mta-subway-weekday.zip");
  FeedTables tables;
  for (const char* name :
       {"agency.txt", "calendar.txt", "routes.txt", "stops.txt", "transfers.txt"}) {
    tables[name] = ReadTable(*feed, name);
  }
  const std::vector<std::string> trips = Lines(ReadTable(*feed, "trips.txt"));
  const std::vector<std::string> times = Lines(ReadTable(*feed, "stop_times.txt"));
  const std::vector<std::string> tripHeader = Fields(trips[0]);
  const std::vector<std::string> timeHeader = Fields(times[0]);
  const auto column = [](const std::vector<std::string>& header, const char* name) {
    return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const size_t tripColumn = column(tripHeader, "trip_id");
  const size_t timeTrip = column(timeHeader, "trip_id");
  const size_t arrival = column(timeHeader, "arrival_time");
  const size_t departure = column(timeHeader, "departure_time");
  std::string tripText = trips[0] + "\n";
  std::string timeText = times[0] + "\n";
  size_t count = 0;
  for (int copy = 0; count < rows; ++copy) {
    for (size_t t = 1; t < trips.size(); ++t) {
      std::vector<std::string> fields = Fields(trips[t]);
      if (copy > 0) fields[tripColumn] += "-copy" + std::to_string(copy);
      std::string line;
      for (const std::string& field : fields) line += (line.empty() ? "" : ",") + field;
      tripText += line + "\n";
    }
    for (size_t r = 1; r < times.size() && count < rows; ++r, ++count) {
      std::vector<std::string> fields = Fields(times[r]);
      if (copy > 0) {
        fields[timeTrip] += "-copy" + std::to_string(copy);
        fields[arrival] = Later(fields[arrival], copy);
        fields[departure] = Later(fields[departure], copy);
      }
      std::string line;
      for (const std::string& field : fields) line += (line.empty() ? "" : ",") + field;
      timeText += line + "\n";
    }
  }
  tables["trips.txt"] = tripText;
  tables["stop_times.txt"] = timeText;
  return FeedZipBytes(tables);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_Import(benchmark::State& state, const std::string& feed, double stopTimes,
               const std::vector<std::string>& options) {
  const std::string output = BenchPath("gtfs-out.ntw");
  std::vector<double> unzipTimes;
  std::vector<double> importTimes;
  double unzipPeak = 0;
  double importPeak = 0;
  for (auto _ : state) {
    const ChildRun unzip = Run({"unzip", "-p", feed});
    std::vector<std::string> arguments = {LINWERK_CLI, "gtfs", feed, output};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ChildRun import = Run(arguments);
    if (unzip.seconds < 0 || import.seconds < 0) {
      state.SkipWithError("unzip or linwerk-cli gtfs failed");
      return;
    }
    unzipTimes.push_back(unzip.seconds);
    importTimes.push_back(import.seconds);
    unzipPeak = std::max(unzipPeak, unzip.peakMiB);
    importPeak = std::max(importPeak, import.peakMiB);
    state.SetIterationTime(import.seconds);
  }
  state.counters["stopTimes"] = stopTimes;
  state.counters["unzipSeconds"] = Median(unzipTimes);
  state.counters["importSeconds"] = Median(importTimes);
  state.counters["ratio"] = Median(importTimes) / Median(unzipTimes);
  state.counters["unzipPeakMiB"] = unzipPeak;
  state.counters["importPeakMiB"] = importPeak;
  std::remove(output.c_str());
  std::remove(BenchPath("gtfs-out.geojson").c_str());
}

// Writes the full subway feed from a child process: a spawned program's peak resident size
// counts the memory of the process that spawned it, which must therefore stay small.
bool WriteFullSubway(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    WriteText(FullSubwayZip(kFullSubwayStopTimes), path);
    _exit(0);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string full = BenchPath("subway-full.zip");
  if (!WriteFullSubway(full)) {
    std::fprintf(stderr, "cannot make the full subway feed\n");
    return 1;
  }
  const struct {
    const char* name;
    std::string path;
    double stopTimes;
  } feeds[] = {
      {"lirr", PROJECT_SOURCE_DIR "/tests/data/gtfs/mta-lirr.zip", 22730},
      {"subway-weekday", PROJECT_SOURCE_DIR "/tests/data/gtfs/mta-subway-weekday.zip", 238724},
      {"subway-full", full, double(kFullSubwayStopTimes)},
  };
  for (const auto& feed : feeds) {
    benchmark::RegisterBenchmark((std::string("gtfs/Import/") + feed.name).c_str(), BM_Import,
                                 feed.path, feed.stopTimes, std::vector<std::string>{})
        ->UseManualTime()
        ->Iterations(15)
        ->Unit(benchmark::kMillisecond);
  }
  // The direct-leg network of the morning peak.
  const std::vector<std::string> legs = {"--date", "20261006", "--window", "07:00-09:00", "--legs"};
  for (const auto& feed : feeds) {
    benchmark::RegisterBenchmark((std::string("gtfs/ImportLegs/") + feed.name).c_str(), BM_Import,
                                 feed.path, feed.stopTimes, legs)
        ->UseManualTime()
        ->Iterations(15)
        ->Unit(benchmark::kMillisecond);
  }
  const int status = RunBenchmarks(argc, argv);
  std::remove(full.c_str());
  return status;
}
