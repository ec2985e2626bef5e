// SPDX-License-Identifier: GPL-3.0-or-later
// The travel-time matrix in its three forms. Section index:
//   [SECTION] Row formats: text table, CSV, JSON
//   [SECTION] The matrix

#include "cli/matrix_output.h"

#include <algorithm>
#include <string>

#include "analysis/travel_matrix.h"
#include "cli/cli_options.h"
#include "cli/json_output.h"
#include "cli/route_option_args.h"
#include "cli/shown_text.h"
#include "cli/table_text.h"
#include "cli/text_output.h"
#include "network/network.h"
#include "network/station_list.h"
#include "text/cp1252.h"

namespace {

// [SECTION] Row formats: text table, CSV, JSON

constexpr int kTimeWidth = 5;  // times stay below 32000 seconds

// Formats the head, the rows and the tail of one form of the matrix.
class MatrixFormat {
 public:
  // Prepares names and column widths once, so that each row only has to be filled in. The request
  // is held by reference and must outlive this object.
  MatrixFormat(const std::vector<std::string>& stationNames, const MatrixRequest& request)
      : request_(request), names_(stationNames.size()) {
    for (size_t k = 0; k < names_.size(); ++k) {
      names_[k] = Cp1252ToUtf8(stationNames[k]);
      // The table is for a terminal; CSV and JSON keep the names as they are.
      if (request.format == OutputFormat::Text) names_[k] = ShownText(names_[k]);
    }
    // Only the chosen sources count, so a long name that has no row does not widen the first
    // column.
    for (const int source : request.sources) {
      nameWidth_ = std::max(nameWidth_, DisplayWidth(names_[static_cast<size_t>(source)]));
    }
    // The widths are stored by position in the destination list, not by station number. A name 3
    // columns wide gets 5, to leave room for the times; one 12 wide keeps 12.
    for (const int destination : request.destinations) {
      columnWidths_.push_back(
          std::max(kTimeWidth, DisplayWidth(names_[static_cast<size_t>(destination)])));
    }
  }

  // Everything before the first row. The JSON form is left open inside "times", so the output is
  // complete only once the rows and Tail() have followed.
  std::string Head() const {
    std::string head;
    switch (request_.format) {
      case OutputFormat::Text:
        if (request_.options != nullptr) head = OptionsLine(*request_.options);
        // The blank corner above the source names; without it the column heads would not stand
        // over their times.
        head.append(static_cast<size_t>(nameWidth_), ' ');
        for (size_t k = 0; k < request_.destinations.size(); ++k) {
          head += "  ";
          AppendPadded(head, Name(request_.destinations[k]), columnWidths_[k], Align::Right);
        }
        head += '\n';
        return head;
      case OutputFormat::Csv:
        head = "from";
        for (const int destination : request_.destinations) {
          head += ',';
          AppendCsvField(head, Name(destination));
        }
        head += '\n';
        return head;
      case OutputFormat::Json:
        if (request_.options != nullptr) {
          head = "{\"options\":" + OptionsJson(*request_.options).dump() + ",";
        } else {
          head = "{";
        }
        // For stations A and B as both lists, the pieces join up as
        // {"from":["A","B"],"to":["A","B"],"times":[ then [0,120] then ,[120,0] and finally ]}
        // with a line end.
        return head + "\"from\":" + NamesJson(request_.sources).dump() +
               ",\"to\":" + NamesJson(request_.destinations).dump() + ",\"times\":[";
    }
    return head;
  }

  // The row of source number `row` from its station times; JSON rows after the first begin with
  // the comma that separates them.
  void Row(int row, const std::vector<int32_t>& times, std::string& text) const {
    // The caller may pass the same string again, so the previous row has to go first.
    text.clear();
    const int source = request_.sources[static_cast<size_t>(row)];
    switch (request_.format) {
      case OutputFormat::Text:
        AppendPadded(text, Name(source), nameWidth_, Align::Left);
        for (size_t k = 0; k < request_.destinations.size(); ++k) {
          // The times are indexed by station number and cover all stations; the destination list
          // picks the columns and their order.
          const int32_t time = times[static_cast<size_t>(request_.destinations[k])];
          std::string cell;
          // Negative means no route. Zero is a real time, as from a station to itself, and is
          // printed.
          if (time >= 0) {
            AppendNumber(cell, time);
          } else {
            cell = "-";
          }
          text += "  ";
          AppendPadded(text, cell, columnWidths_[k], Align::Right);
        }
        text += '\n';
        return;
      case OutputFormat::Csv:
        AppendCsvField(text, Name(source));
        for (const int destination : request_.destinations) {
          text += ',';
          AppendCsvTime(text, times[static_cast<size_t>(destination)]);
        }
        text += '\n';
        return;
      case OutputFormat::Json: {
        Json cells = Json::array();
        // Reserves on the underlying array, so a row with many destinations is filled without
        // repeated reallocation.
        cells.get_ref<Json::array_t&>().reserve(request_.destinations.size());
        for (const int destination : request_.destinations) {
          cells.push_back(TimeJson(times[static_cast<size_t>(destination)]));
        }
        if (row > 0) text += ',';
        text += cells.dump();
        return;
      }
    }
  }

  // The bracket closes "times" and the brace the object opened in Head(). Text and CSV end with
  // their last row.
  std::string Tail() const { return request_.format == OutputFormat::Json ? "]}\n" : ""; }

 private:
  const std::string& Name(int station) const { return names_[static_cast<size_t>(station)]; }

  // Takes the names in the order of the chosen stations, so that entry k of "from" or "to" belongs
  // to row or column k of "times".
  Json NamesJson(const std::vector<int>& chosen) const {
    Json list = Json::array();
    for (const int station : chosen) list.push_back(Name(station));
    return list;
  }

  const MatrixRequest& request_;
  std::vector<std::string> names_;  // UTF-8, per station
  int nameWidth_ = 0;
  std::vector<int> columnWidths_;
};

}  // namespace

// [SECTION] The matrix

void WriteMatrix(const Network& network, const StationList& stations, const MatrixRequest& request,
                 TextOutput& out, ProgressSink progress) {
  const MatrixFormat format(stations.names, request);
  out << format.Head();
  // The work is split in two: the first function formats a row into its own string, the second
  // writes the finished string to the output. Row() is const and changes only the string passed to
  // it, so one format object can serve all rows.
  ComputeMatrixRows<std::string>(
      network, stations, request.sources, request.rules, request.threads,
      [&](int row, const std::vector<int32_t>& times, std::string& text) {
        format.Row(row, times, text);
      },
      [&](int, const std::string& text) { out << text; }, progress, WarnOfThreadShortage);
  out << format.Tail();
}

// The variant for times that come from a callback instead of a network search. It asks for one row
// at a time, in source order, and writes it before asking for the next; the request's thread count
// and rules are not used here.
void WriteTimesMatrix(const std::vector<std::string>& names, const MatrixRequest& request,
                      const std::function<void(int, std::vector<int32_t>&)>& rowTimes,
                      TextOutput& out) {
  const MatrixFormat format(names, request);
  out << format.Head();
  // One entry per name, since the rows are indexed by station number. It is filled with -1 only
  // once, so rowTimes must overwrite the entries it set for an earlier source.
  std::vector<int32_t> times(names.size(), -1);
  std::string text;
  for (int row = 0; row < static_cast<int>(request.sources.size()); ++row) {
    rowTimes(request.sources[static_cast<size_t>(row)], times);
    format.Row(row, times, text);
    out << text;
  }
  out << format.Tail();
}
