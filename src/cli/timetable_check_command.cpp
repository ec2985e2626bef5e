// SPDX-License-Identifier: GPL-3.0-or-later
// timetable-check NETWORK FEED --date D --window W [--step S] [--sample N] [--csv PAIRS.csv]
//                 [--require P] [--json] [feed options]: how far a network's times are from the
// timetable's own journeys.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "analysis/network_times.h"
#include "analysis/timetable_check.h"
#include "cli/cli_failure.h"
#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/feed_journeys.h"
#include "cli/json_output.h"
#include "cli/network_input.h"
#include "cli/table_text.h"
#include "cli/text_output.h"
#include "network/input_error.h"
#include "text/cp1252.h"

namespace {

// Below this share within ±10 % the network is no stand-in for the timetable.
constexpr double kTrustedShare = 90.0;
// A constant seed, so repeated runs on the same feed with the same build compare the same origins
// and their figures can be set side by side.
constexpr uint32_t kSampleSeed = 20;

// Some defaults mean "not asked for": a sample of 0 takes every station, an empty csv writes no
// file and a negative `require` sets no demand.
struct CheckOptions {
  std::string network;
  FeedJourneysGiven feed;
  int sample = 0;
  std::string csv;
  double require = -1;
  OutputFormat format = OutputFormat::Text;
  int threads = 1;
};

// The origins to compare from: all stations, or `sample` of them drawn with a fixed seed.
std::vector<int32_t> Origins(int32_t stationCount, int sample) {
  std::vector<int32_t> origins(static_cast<size_t>(stationCount));
  std::iota(origins.begin(), origins.end(), 0);
  // A sample as large as the station count, or larger, is simply all stations.
  if (sample <= 0 || sample >= stationCount) return origins;
  std::mt19937 random(kSampleSeed);
  // Shuffling and keeping the front draws without repeats. With 5 stations and a sample of 2, a
  // shuffle to 3, 0, 4, 1, 2 keeps 3 and 0, which the sort turns into 0, 3.
  std::shuffle(origins.begin(), origins.end(), random);
  origins.resize(static_cast<size_t>(sample));
  // Back in station order, so the rows of the CSV file follow the station list whatever the draw.
  std::sort(origins.begin(), origins.end());
  return origins;
}

// Rounds to the given number of decimals. snprintf never writes past the buffer and would cut a
// longer text short.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Adds only the plus, as a minus comes from the number itself. The sign is chosen before rounding,
// so 0.04 with one decimal gives "+0.0", while an exact zero has no sign.
std::string Signed(double value, int decimals) {
  return (value > 0 ? "+" : "") + Fixed(value, decimals);
}

// One wording for both outputs: it is the closing line of the text report and the "verdict" of the
// JSON one.
std::string Verdict(const CheckReport& report) {
  return "within \u00b110 % for " + Fixed(report.within10Percent, 1) + " % of station pairs";
}

// Takes the feed, date and window as they were typed. Both reports include it only when the share
// within 10 % is below kTrustedShare.
std::string TimetableCommand(const CheckOptions& options) {
  return "the timetable's own times: linwerk-cli matrix --timetable " + options.feed.feed +
         " --date " + options.feed.options.date + " --window " + options.feed.options.window;
}

// `station` is an index into the plan's names. The result is UTF-8, ready for the text, JSON and
// CSV outputs alike.
std::string Name(const StationPlan& plan, int32_t station) {
  return Cp1252ToUtf8(plan.names[static_cast<size_t>(station)]);
}

// The whole report is put together in one string from figures CheckTimes has worked out. Nothing
// is computed here beyond rounding, and the signs of the errors are shown because a positive one
// means the network is slower than the timetable.
void WriteText(const CheckReport& report, const CheckOptions& options, const StationPlan& plan,
               TextOutput& out) {
  std::string text;
  text += "pairs compared: " + std::to_string(report.pairs) + "\n";
  // Left out when every pair has a route, so a script reading the text cannot count on this line.
  if (report.unconnected > 0) {
    text += "  without a route in the network: " + std::to_string(report.unconnected) + "\n";
  }
  text += "median error: " + Signed(report.medianErrorSeconds, 0) + " s (" +
          Signed(report.medianErrorPercent, 1) + " %)\n";
  text += "within \u00b110 %: " + Fixed(report.within10Percent, 1) + " %\n";
  text += "within \u00b15 min: " + Fixed(report.within5Minutes, 1) + " %\n";
  text += "90th percentile absolute error: " + Fixed(report.p90AbsErrorSeconds, 0) + " s\n";
  text += "stations within 30 min, median origin: network " +
          std::to_string(report.reach30Network) + ", timetable " +
          std::to_string(report.reach30Timetable) + "\n";
  text += "faster than the best departure: " + Fixed(report.fasterThanBestPercent, 1) + " %\n";
  text += "worst pairs (network, timetable mean):\n";
  // A negative network time stands for a missing route and is put in words. The timetable side is
  // a mean and is therefore rounded to whole seconds.
  for (const WorstPair& pair : report.worst) {
    text += "  " + Name(plan, pair.from) + " -> " + Name(plan, pair.to) + ": " +
            (pair.network < 0 ? std::string("no route") : std::to_string(pair.network) + " s") +
            ", " + Fixed(pair.timetable, 0) + " s\n";
  }
  text += "mean error by the type of the first ride:\n";
  for (const TypeError& type : report.byType) {
    text += "  " + Cp1252ToUtf8(type.type) + ": " + Signed(type.meanErrorSeconds, 0) + " s (" +
            std::to_string(type.pairs) + " pairs)\n";
  }
  text += Verdict(report) + "\n";
  // Compares the share before rounding: 89.96 is printed as "90.0" and still brings the extra
  // line, while exactly 90 does not.
  if (report.within10Percent < kTrustedShare) text += TimetableCommand(options) + "\n";
  out << text;
}

// Carries the same figures as WriteText but unrounded, for programs to read. A missing route is
// left to TimeJson instead of being put in words.
void WriteJsonReport(const CheckReport& report, const CheckOptions& options,
                     const StationPlan& plan, TextOutput& out) {
  Json worst = Json::array();
  for (const WorstPair& pair : report.worst) {
    // Name() already returns UTF-8, so its result goes in directly. The ride types below are still
    // in the code page and need NameJson.
    worst.push_back({{"from", Name(plan, pair.from)},
                     {"to", Name(plan, pair.to)},
                     {"network", TimeJson(pair.network)},
                     {"timetable", pair.timetable}});
  }
  Json byType = Json::array();
  for (const TypeError& type : report.byType) {
    byType.push_back({{"type", NameJson(type.type)},
                      {"pairs", type.pairs},
                      {"mean_error_seconds", type.meanErrorSeconds}});
  }
  Json object = {{"pairs", report.pairs},
                 {"unconnected", report.unconnected},
                 {"median_error_seconds", report.medianErrorSeconds},
                 {"median_error_percent", report.medianErrorPercent},
                 {"within_10_percent", report.within10Percent},
                 {"within_5_minutes", report.within5Minutes},
                 {"p90_abs_error_seconds", report.p90AbsErrorSeconds},
                 {"reach_30_min_network", report.reach30Network},
                 {"reach_30_min_timetable", report.reach30Timetable},
                 {"faster_than_best_percent", report.fasterThanBestPercent},
                 {"worst", worst},
                 {"by_type", byType},
                 {"verdict", Verdict(report)}};
  // As in the text report, the key is there only for a share below the mark, so readers must treat
  // it as optional.
  if (report.within10Percent < kTrustedShare)
    object["timetable_command"] = TimetableCommand(options);
  WriteJson(out, object);
}

// Every pair compared, one line each.
void WritePairs(const std::string& path, const JourneyTable& journeys, const NetworkTimes& times,
                const std::vector<int32_t>& origins, const StationPlan& plan) {
  // Binary mode keeps the line ends as a plain "\n" on every platform. An existing file is emptied
  // at once. A failed open is not tested here, as it leaves the stream in a failed state that the
  // check at the end finds.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  std::string text =
      "from,to,network,timetable_mean,timetable_median,timetable_min,timetable_p90\n";
  const int32_t n = journeys.stationCount();
  for (const int32_t o : origins) {
    for (int32_t t = 0; t < n; ++t) {
      // Skips a station paired with itself and pairs that are not reached from every departure of
      // the window, so a row's mean, median and other figures cover the whole window.
      if (t == o || !journeys.Always(o, t)) continue;
      const PairJourneys& pair = journeys.at(o, t);
      AppendCsvField(text, Name(plan, o));
      text += ',';
      AppendCsvField(text, Name(plan, t));
      text += ',';
      // The times form one flat table with a row of n entries per origin. With n = 4, origin 2 and
      // destination 1 are at 2 * 4 + 1 = 9. Without a route the field stays empty, but the comma
      // before it keeps the columns in place.
      AppendCsvTime(text, times.time[static_cast<size_t>(o * n + t)]);
      text += "," + Fixed(pair.mean, 1) + "," + std::to_string(pair.median) + "," +
              std::to_string(pair.min) + "," + std::to_string(pair.p90) + "\n";
    }
  }
  file << text;
  // Closed before the test because buffered text may fail only when it is flushed. The one check
  // below then covers opening, writing and closing.
  file.close();
  if (!file) throw CliFailure(ExitStatus::BadFile, path + ": could not be written");
}

void RunCheck(const CheckOptions& options) {
  // The feed options are checked first, so a mistake in them is reported before the network is
  // loaded and the journeys are searched.
  CheckFeedJourneyOptions(options.feed);
  const Network network = LoadNetworkOrFail(options.network);
  const FeedJourneys feed = SearchFeedJourneys(options.feed, options.threads);
  // A reference into `feed`, which therefore has to outlive every use of `plan` below.
  const StationPlan& plan = feed.timetable.stations;
  NetworkTimes times;
  // The network's stations are matched with those of the feed here. A network that does not fit is
  // reported as a bad file under its own path, not the feed's.
  try {
    times = PlanNetworkTimes(network, plan, options.threads);
  } catch (const InputError& error) {
    throw CliFailure(ExitStatus::BadFile, options.network + ": " + error.what());
  }
  // The times cover all stations in either case. The sample only limits which origins are compared
  // and written.
  const std::vector<int32_t> origins = Origins(feed.journeys.stationCount(), options.sample);
  const CheckReport report = CheckTimes(feed.journeys, times, origins);
  // The file comes before the report, so if it cannot be written the command fails with nothing on
  // standard output.
  if (!options.csv.empty()) WritePairs(options.csv, feed.journeys, times, origins, plan);
  WriteToStdout([&](TextOutput& out) {
    if (options.format == OutputFormat::Json) {
      WriteJsonReport(report, options, plan, out);
    } else {
      WriteText(report, options, plan, out);
    }
  });
  // Tested last, so the report and the CSV file are complete even when the demand is missed and
  // the exit status is 1. The unrounded share is compared, and one exactly equal to the demand
  // passes.
  if (options.require >= 0 && report.within10Percent < options.require) {
    throw CliFailure(ExitStatus::BadFile, "only " + Fixed(report.within10Percent, 1) +
                                              " % of station pairs are within \u00b110 %, below " +
                                              Fixed(options.require, 1) + " %");
  }
}

}  // namespace

void AddTimetableCheckCommand(CLI::App& program) {
  // Parsing fills these fields after this function has returned, so the callback shares ownership
  // of them.
  auto options = std::make_shared<CheckOptions>();
  CLI::App* command = program.add_subcommand(
      "timetable-check",
      "Compare a network's quickest times with the journeys of the timetable it came from");
  AddNetworkArgument(*command, options->network);
  command->add_option("FEED", options->feed.feed, "The GTFS feed (a .zip file or a folder)")
      ->required();
  AddFeedJourneyOptions(*command, options->feed);
  // Only positive numbers pass, which leaves 0 free to mean that no sample was asked for.
  command->add_option("--sample", options->sample, "Compare from N origins drawn at random")
      ->check(CLI::PositiveNumber);
  command->add_option("--csv", options->csv, "Write every pair compared to this CSV file");
  // The range shuts out negative values, so the default of -1 cannot be typed and always means
  // that no share is demanded. A demand of 0 is allowed and can never be missed.
  command
      ->add_option("--require", options->require,
                   "Exit with status 1 when fewer than P % of pairs are within \u00b110 %")
      ->check(CLI::Range(0.0, 100.0));
  AddFormatOptions(*command, options->format, false);
  AddThreadsOption(*command, options->threads);
  command->footer(
      "The timetable's journey from a station at each departure of the window (every --step\n"
      "seconds) is the earliest arrival over the trips of the date, with the stations and\n"
      "change rules of the gtfs command and the same options. Pairs reached from every\n"
      "departure are compared with the network's quickest time: error = network less the\n"
      "timetable's mean. Every station of NETWORK must be a station of the feed.");
  command->callback([options] { RunCheck(*options); });
}
