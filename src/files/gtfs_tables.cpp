// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_tables.h"

// Sections: skipped rows / routes / service days and trips / stops / stop times / transfers /
// frequencies.

#include <algorithm>
#include <bitset>
#include <memory>
#include <optional>
#include <unordered_set>

#include "files/csv_reader.h"
#include "files/gtfs_calendar.h"
#include "files/gtfs_feed.h"
#include "files/gtfs_values.h"
#include "files/read_ahead.h"
#include "files/row_budget.h"
#include "network/input_error.h"

namespace {

constexpr size_t kMaxLabelLength = 40;
constexpr size_t kSkipExamples = 5;

std::unique_ptr<ByteSource> RequiredTable(GtfsFeed& feed, const std::string& name) {
  std::unique_ptr<ByteSource> table = feed.OpenTable(name);
  if (!table) throw InputError("the feed has no such table", name);
  return table;
}

const int32_t* Find(const IdIndex& index, std::string_view id) {
  const auto found = index.find(id);
  return found == index.end() ? nullptr : &found->second;
}

bool Contains(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool InRanges(const std::vector<std::pair<int32_t, int32_t>>& ranges, int32_t value) {
  return std::any_of(ranges.begin(), ranges.end(), [&](const auto& range) {
    return range.first <= value && value <= range.second;
  });
}

// A count field that may be left empty: `whenEmpty` then, nothing when it is unreadable.
std::optional<int32_t> CountField(std::string_view field, int32_t whenEmpty) {
  if (TrimGtfsField(field).empty()) return whenEmpty;
  return ParseGtfsCount(field);
}

// Adds `id` with `index` unless it is empty or known already; says which when it cannot.
bool AddId(IdIndex& index, std::string_view id, int32_t value, const CsvReader& reader,
           SkipLog& log, const std::string& column) {
  if (id.empty()) {
    log.Skip(reader, "empty " + column, {});
    return false;
  }
  if (!index.emplace(std::string(id), value).second) {
    log.Skip(reader, "duplicate " + column, id);
    return false;
  }
  return true;
}

// --- Service days --------------------------------------------------------------------------

using ServiceRuns = std::unordered_map<std::string, bool>;

// Per service_id of calendar.txt, whether its weekday flag and dates say that it runs on `date`;
// a later row of a service_id decides over an earlier one.
void RunsByCalendar(GtfsFeed& feed, int32_t date, SkipLog& log, ServiceRuns& runs) {
  const int weekday = GtfsWeekday(date);
  ReadCalendar(feed, std::bitset<7>().set(static_cast<size_t>(weekday)),
               [&](const CsvReader& reader, const CalendarRow& row) {
                 if (!row.from || !row.to) {
                   log.Skip(reader, "unreadable date", {});
                   return;
                 }
                 const std::optional<int32_t> flag = row.weekday[static_cast<size_t>(weekday)];
                 if (!flag) {
                   log.Skip(reader, "unreadable weekday flag", {});
                   return;
                 }
                 runs[std::string(row.service)] =
                     *flag == 1 && *row.from <= date && date <= *row.to;
               });
}

// calendar_dates.txt's additions and removals of `date` over what calendar.txt says.
void RunsByCalendarDates(GtfsFeed& feed, int32_t date, SkipLog& log, ServiceRuns& runs) {
  ReadCalendarDates(feed, [&](const CsvReader& reader, const CalendarDateRow& row) {
    if (!row.date) {
      log.Skip(reader, "unreadable date", {});
      return;
    }
    if (!row.added) {
      log.Skip(reader, "unreadable exception_type", {});
      return;
    }
    if (*row.date == date) runs[std::string(row.service)] = *row.added;
  });
}

// The service_ids that run on `date`: calendar.txt's weekday flag within its dates, then
// calendar_dates.txt's additions and removals of that day.
std::unordered_set<std::string> RunningServices(GtfsFeed& feed, int32_t date, SkipLog& log) {
  ServiceRuns runs;
  RunsByCalendar(feed, date, log, runs);
  RunsByCalendarDates(feed, date, log, runs);
  std::unordered_set<std::string> running;
  for (const auto& [id, on] : runs) {
    if (on) running.insert(id);
  }
  return running;
}

// --- Stops ---------------------------------------------------------------------------------

struct StopRow {
  std::string id;
  std::string name;
  bool station;  // location_type 1
  std::string parent;
  GtfsPoint point;
};

}  // namespace

void SkipLog::Skip(const CsvReader& reader, const std::string& reason, std::string_view detail) {
  auto found = std::find_if(summary_.skipped.begin(), summary_.skipped.end(),
                            [&](const auto& entry) { return entry.first == reason; });
  if (found == summary_.skipped.end()) {
    summary_.skipped.emplace_back(reason, 0);
    found = summary_.skipped.end() - 1;
  }
  ++found->second;
  if (summary_.skippedExamples.size() >= kSkipExamples) return;
  std::string example = reader.Where() + ": " + reason;
  if (!detail.empty()) example += " \"" + std::string(detail) + "\"";
  summary_.skippedExamples.push_back(std::move(example));
}

// --- Routes --------------------------------------------------------------------------------

namespace {

// The agency_id of a feed of one agency, which may leave agency_id out of routes.txt; empty for a
// feed of several or none.
std::string OnlyAgency(GtfsFeed& feed) {
  auto table = feed.OpenTable("agency.txt");
  if (!table) return {};
  CsvReader reader(*table, "agency.txt");
  const int id = reader.Column("agency_id");
  std::string onlyAgency;
  int rows = 0;
  while (reader.Next()) {
    ++rows;
    onlyAgency = reader.Field(id);
  }
  return rows == 1 ? onlyAgency : std::string();
}

// Whether the route ids and agency ids chosen leave the route `id` of `agency` in.
bool RouteNarrowedIn(const GtfsOptions& options, std::string_view id, std::string_view agency) {
  return (options.routeIds.empty() || Contains(options.routeIds, id)) &&
         (options.agencyIds.empty() || Contains(options.agencyIds, agency));
}

// The columns of routes.txt, the required ones found or refused in this order.
struct RouteColumns {
  explicit RouteColumns(const CsvReader& reader)
      : id(reader.RequiredColumn("route_id")),
        type(reader.RequiredColumn("route_type")),
        shortName(reader.Column("route_short_name")),
        longName(reader.Column("route_long_name")),
        agency(reader.Column("agency_id")),
        colour(reader.Column("route_color")),
        textColour(reader.Column("route_text_color")) {}

  int id, type, shortName, longName, agency, colour, textColour;
};

// Takes the current row as a chosen route: its label (the short name, else the long name, else
// the route_id) and colours.
void TakeRoute(const CsvReader& reader, const RouteColumns& columns, RouteTable& routes) {
  const std::string_view id = reader.Field(columns.id);
  std::string_view label = TrimGtfsField(reader.Field(columns.shortName));
  if (label.empty()) label = TrimGtfsField(reader.Field(columns.longName));
  if (label.empty()) label = id;
  routes.indexOf.find(id)->second = static_cast<int32_t>(routes.labels.size());
  routes.labels.push_back(GtfsLabel(label, kMaxLabelLength));
  routes.colours.push_back(GtfsColour(reader.Field(columns.colour)));
  routes.textColours.push_back(GtfsColour(reader.Field(columns.textColour)));
}

}  // namespace

RouteTable ReadRoutes(GtfsFeed& feed, const GtfsOptions& options, SkipLog& log) {
  const std::string onlyAgency = OnlyAgency(feed);
  auto table = RequiredTable(feed, "routes.txt");
  CsvReader reader(*table, "routes.txt");
  const RouteColumns columns(reader);
  RouteTable routes;
  while (reader.Next()) {
    const std::string_view id = reader.Field(columns.id);
    if (!AddId(routes.indexOf, id, -1, reader, log, "route_id")) continue;
    const auto type = ParseGtfsInteger(reader.Field(columns.type));
    if (!type) {
      log.Skip(reader, "unreadable route_type", {});
      continue;
    }
    if (!InRanges(options.routeTypes, *type)) {
      ++routes.leftOutByType[*type];
      continue;
    }
    std::string_view agency = TrimGtfsField(reader.Field(columns.agency));
    if (agency.empty()) agency = onlyAgency;
    if (!RouteNarrowedIn(options, id, agency)) {
      ++routes.narrowedOut;
      continue;
    }
    TakeRoute(reader, columns, routes);
  }
  return routes;
}

// --- Trips ---------------------------------------------------------------------------------

TripTable ReadTrips(GtfsFeed& feed, const GtfsOptions& options, const RouteTable& routes,
                    SkipLog& log) {
  std::optional<std::unordered_set<std::string>> running;
  if (options.date) running = RunningServices(feed, *options.date, log);

  auto table = RequiredTable(feed, "trips.txt");
  CsvReader reader(*table, "trips.txt");
  const int routeColumn = reader.RequiredColumn("route_id");
  const int tripColumn = reader.RequiredColumn("trip_id");
  const int serviceColumn = running ? reader.RequiredColumn("service_id") : -1;
  TripTable trips;
  while (reader.Next()) {
    const std::string_view id = reader.Field(tripColumn);
    if (!AddId(trips.indexOf, id, -1, reader, log, "trip_id")) continue;
    const int32_t* route = Find(routes.indexOf, reader.Field(routeColumn));
    if (route == nullptr) {
      log.Skip(reader, "unknown route", reader.Field(routeColumn));
      continue;
    }
    if (*route < 0) continue;
    ++trips.ofTakenRoutes;
    if (running && running->count(std::string(reader.Field(serviceColumn))) == 0) continue;
    trips.indexOf.find(id)->second = static_cast<int32_t>(trips.routeOf.size());
    trips.routeOf.push_back(*route);
  }
  return trips;
}

// --- Stops ---------------------------------------------------------------------------------

namespace {

// The rows of stops.txt where trains stop (stops and stations), in file order; each stop_id
// indexed to its row.
std::vector<StopRow> ReadStopRows(GtfsFeed& feed, IdIndex& indexOf, SkipLog& log) {
  auto table = RequiredTable(feed, "stops.txt");
  CsvReader reader(*table, "stops.txt");
  const int idColumn = reader.RequiredColumn("stop_id");
  const int nameColumn = reader.RequiredColumn("stop_name");
  const int typeColumn = reader.Column("location_type");
  const int parentColumn = reader.Column("parent_station");
  const int latitudeColumn = reader.Column("stop_lat");
  const int longitudeColumn = reader.Column("stop_lon");
  std::vector<StopRow> rows;
  while (reader.Next()) {
    const std::optional<int32_t> type = CountField(reader.Field(typeColumn), 0);
    if (!type) {
      log.Skip(reader, "unreadable location_type", {});
      continue;
    }
    // Entrances, generic nodes and boarding areas are no places where trains stop.
    if (*type > 1) continue;
    const std::string_view id = reader.Field(idColumn);
    if (!AddId(indexOf, id, static_cast<int32_t>(rows.size()), reader, log, "stop_id")) continue;
    rows.push_back({std::string(id), std::string(reader.Field(nameColumn)), *type == 1,
                    std::string(reader.Field(parentColumn)),
                    ParseGtfsPoint(reader.Field(latitudeColumn), reader.Field(longitudeColumn))});
  }
  return rows;
}

// Per row, the row of its parent station when that is a station of the table; -1 otherwise.
std::vector<int32_t> ParentRows(const std::vector<StopRow>& rows, const IdIndex& indexOf) {
  std::vector<int32_t> parentRow(rows.size(), -1);
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].station || rows[r].parent.empty()) continue;
    const int32_t* parent = Find(indexOf, rows[r].parent);
    if (parent != nullptr && rows[*parent].station) parentRow[r] = *parent;
  }
  return parentRow;
}

// A row without a parent station is a station, numbered in the order of the rows; a stop with
// one belongs to it, and lends it its point where the station has none.
void NumberStations(const std::vector<StopRow>& rows, const std::vector<int32_t>& parentRow,
                    StopTable& stops) {
  stops.stationOf.assign(rows.size(), -1);
  for (size_t r = 0; r < rows.size(); ++r) {
    if (parentRow[r] >= 0) continue;
    stops.stationOf[r] = static_cast<int32_t>(stops.stationNames.size());
    std::string name = GtfsStationName(rows[r].name);
    // A station needs a name to be told from the others.
    if (name.empty()) name = GtfsStationName(rows[r].id);
    stops.stationNames.push_back(std::move(name));
    stops.stationIds.push_back(GtfsStationName(rows[r].id));
    stops.stationStopIds.push_back(rows[r].id);
    stops.stationPoints.push_back(rows[r].point);
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    if (parentRow[r] < 0) continue;
    const int32_t station = stops.stationOf[parentRow[r]];
    stops.stationOf[r] = station;
    GtfsPoint& point = stops.stationPoints[station];
    if (!point.located) point = rows[r].point;
  }
}

}  // namespace

StopTable ReadStops(GtfsFeed& feed, SkipLog& log) {
  StopTable stops;
  const std::vector<StopRow> rows = ReadStopRows(feed, stops.indexOf, log);
  NumberStations(rows, ParentRows(rows, stops.indexOf), stops);
  return stops;
}

// --- Stop times ----------------------------------------------------------------------------

namespace {

// What a stop_times row kept takes: five words as read; at most as much again of room in the
// growing arrays, and the ordered copy beside them.
constexpr int64_t kStopTimeBytes = 5 * sizeof(int32_t);
constexpr int64_t kStopTimeBytesAtMost = 48;

// The rows as read, before they are put in trip and sequence order.
struct ReadRows {
  std::vector<int32_t> trip;
  std::vector<uint32_t> sequence;
  std::vector<int32_t> station;
  std::vector<int32_t> arrival;
  std::vector<int32_t> departure;
  std::vector<uint8_t> access;
};

bool IsOne(std::string_view field) {
  return TrimGtfsField(field) == "1";
}

// A time field: noTime when empty, nothing when unreadable.
std::optional<int32_t> TimeField(std::string_view field) {
  if (field.empty() || TrimGtfsField(field).empty()) return StopTimes::noTime;
  return ParseGtfsTime(field);
}

StopTimes Order(ReadRows& rows, size_t tripCount) {
  const size_t n = rows.trip.size();
  StopTimes times;
  times.tripStart.assign(tripCount + 1, 0);
  for (const int32_t trip : rows.trip) ++times.tripStart[trip + 1];
  for (size_t t = 0; t < tripCount; ++t) times.tripStart[t + 1] += times.tripStart[t];
  // Rows by trip, each trip's rows in file order; then each trip sorted by its sequence.
  std::vector<uint32_t> order(n);
  std::vector<uint32_t> next(times.tripStart.begin(), times.tripStart.end() - 1);
  for (size_t r = 0; r < n; ++r) order[next[rows.trip[r]]++] = static_cast<uint32_t>(r);
  std::vector<uint32_t>().swap(next);
  const auto bySequence = [&](uint32_t a, uint32_t b) {
    return rows.sequence[a] < rows.sequence[b];
  };
  for (size_t t = 0; t < tripCount; ++t) {
    const auto first = order.begin() + times.tripStart[t];
    const auto last = order.begin() + times.tripStart[t + 1];
    if (!std::is_sorted(first, last, bySequence)) std::stable_sort(first, last, bySequence);
  }
  const auto gather = [&](std::vector<int32_t>& from, std::vector<int32_t>& to) {
    to.resize(n);
    for (size_t k = 0; k < n; ++k) to[k] = from[order[k]];
    std::vector<int32_t>().swap(from);
  };
  gather(rows.station, times.station);
  gather(rows.arrival, times.arrival);
  gather(rows.departure, times.departure);
  times.access.resize(n);
  for (size_t k = 0; k < n; ++k) times.access[k] = rows.access[order[k]];
  return times;
}

// Rows of stop_times.txt read between two reports.
constexpr int64_t kRowsPerReport = 8192;

// Tells `progress` how much of the table the reader has had: kibibytes of all of them.
void ReportTableRead(const ReadAhead& table, ProgressSink progress) {
  const int64_t size = table.Size();
  if (!progress || size <= 0) return;
  progress(static_cast<int32_t>(std::min(table.handedOut(), size) >> 10),
           static_cast<int32_t>(std::max<int64_t>(size >> 10, 1)));
}

// The columns of stop_times.txt, the required ones found or refused in this order.
struct StopTimeColumns {
  explicit StopTimeColumns(const CsvReader& reader)
      : trip(reader.RequiredColumn("trip_id")),
        stop(reader.RequiredColumn("stop_id")),
        sequence(reader.RequiredColumn("stop_sequence")),
        arrival(reader.RequiredColumn("arrival_time")),
        departure(reader.RequiredColumn("departure_time")),
        pickup(reader.Column("pickup_type")),
        dropOff(reader.Column("drop_off_type")) {}

  int trip, stop, sequence, arrival, departure, pickup, dropOff;
};

// The trip of a trip_id: its index among the trips that run, -1 for one left out, unknown for
// none. Rows come grouped by trip, so only a change of trip costs a look-up.
class TripLookup {
 public:
  static constexpr int32_t unknown = -2;

  explicit TripLookup(const TripTable& trips) : trips_(trips) {}

  int32_t Find(std::string_view id) {
    if (haveLast_ && id == lastId_) return last_;
    const int32_t* found = ::Find(trips_.indexOf, id);
    last_ = found == nullptr ? unknown : *found;
    lastId_.assign(id);
    haveLast_ = true;
    return last_;
  }

 private:
  const TripTable& trips_;
  std::string lastId_;
  int32_t last_ = unknown;
  bool haveLast_ = false;
};

// Keeps the current row of `trip` where the train stops there (it does not pass through), at a
// known stop with a readable sequence and times; says why another is skipped.
void KeepStopTime(const CsvReader& reader, const StopTimeColumns& columns, int32_t trip,
                  const StopTable& stops, SkipLog& log, RowBudget& budget, ReadRows& rows) {
  const uint8_t access = (IsOne(reader.Field(columns.pickup)) ? StopTimes::noPickup : 0) |
                         (IsOne(reader.Field(columns.dropOff)) ? StopTimes::noDropOff : 0);
  // Passed through: neither boarding nor alighting.
  if (access == (StopTimes::noPickup | StopTimes::noDropOff)) return;
  const int32_t* stop = Find(stops.indexOf, reader.Field(columns.stop));
  if (stop == nullptr) {
    log.Skip(reader, "unknown stop", reader.Field(columns.stop));
    return;
  }
  const auto sequence = ParseGtfsCount(reader.Field(columns.sequence));
  if (!sequence) {
    log.Skip(reader, "unreadable stop_sequence", reader.Field(columns.sequence));
    return;
  }
  const auto arrival = TimeField(reader.Field(columns.arrival));
  const auto departure = TimeField(reader.Field(columns.departure));
  if (!arrival || !departure) {
    log.Skip(reader, "unreadable time", {});
    return;
  }
  budget.Keep(reader);
  rows.trip.push_back(trip);
  rows.sequence.push_back(static_cast<uint32_t>(*sequence));
  rows.station.push_back(stops.stationOf[*stop]);
  rows.arrival.push_back(*arrival);
  rows.departure.push_back(*departure);
  rows.access.push_back(access);
}

}  // namespace

StopTimes ReadStopTimes(GtfsFeed& feed, const TripTable& trips, const StopTable& stops,
                        SkipLog& log, ProgressSink progress) {
  // The largest table by far: unpacked on a thread of its own while it is parsed.
  ReadAhead table(RequiredTable(feed, "stop_times.txt"));
  CsvReader reader(table, "stop_times.txt");
  const StopTimeColumns columns(reader);
  TripLookup lookup(trips);
  ReadRows rows;
  RowBudget budget(kStopTimeBytes, kStopTimeBytesAtMost);
  int64_t rowsOfTrips = 0;
  for (int64_t read = 1; reader.Next(); ++read) {
    if (read % kRowsPerReport == 0) ReportTableRead(table, progress);
    const std::string_view tripId = reader.Field(columns.trip);
    const int32_t trip = lookup.Find(tripId);
    if (trip == TripLookup::unknown) {
      log.Skip(reader, "unknown trip", tripId);
      continue;
    }
    if (trip < 0) continue;
    ++rowsOfTrips;
    KeepStopTime(reader, columns, trip, stops, log, budget, rows);
  }
  ReportTableRead(table, progress);
  StopTimes times = Order(rows, trips.routeOf.size());
  times.rowsOfTrips = rowsOfTrips;
  return times;
}

// --- Transfers -----------------------------------------------------------------------------

std::vector<Transfer> ReadTransfers(GtfsFeed& feed, const StopTable& stops, SkipLog& log) {
  std::vector<Transfer> transfers;
  auto table = feed.OpenTable("transfers.txt");
  if (!table) return transfers;
  CsvReader reader(*table, "transfers.txt");
  const int fromColumn = reader.RequiredColumn("from_stop_id");
  const int toColumn = reader.RequiredColumn("to_stop_id");
  const int typeColumn = reader.Column("transfer_type");
  const int timeColumn = reader.Column("min_transfer_time");
  const int narrowing[] = {reader.Column("from_trip_id"), reader.Column("to_trip_id"),
                           reader.Column("from_route_id"), reader.Column("to_route_id")};
  while (reader.Next()) {
    if (std::any_of(std::begin(narrowing), std::end(narrowing),
                    [&](int column) { return !TrimGtfsField(reader.Field(column)).empty(); })) {
      continue;
    }
    const int32_t* from = Find(stops.indexOf, reader.Field(fromColumn));
    const int32_t* to = Find(stops.indexOf, reader.Field(toColumn));
    if (from == nullptr || to == nullptr) {
      log.Skip(reader, "unknown stop", reader.Field(from == nullptr ? fromColumn : toColumn));
      continue;
    }
    const std::optional<int32_t> type = CountField(reader.Field(typeColumn), 0);
    if (!type) {
      log.Skip(reader, "unreadable transfer_type", {});
      continue;
    }
    const std::optional<int32_t> time = CountField(reader.Field(timeColumn), Transfer::noTime);
    if (!time) {
      log.Skip(reader, "unreadable time", {});
      continue;
    }
    transfers.push_back({stops.stationOf[*from], stops.stationOf[*to], *time, *type == 3});
  }
  return transfers;
}

// --- Frequencies ---------------------------------------------------------------------------

std::vector<Frequency> ReadFrequencies(GtfsFeed& feed, const TripTable& trips, SkipLog& log) {
  std::vector<Frequency> frequencies;
  auto table = feed.OpenTable("frequencies.txt");
  if (!table) return frequencies;
  CsvReader reader(*table, "frequencies.txt");
  const int tripColumn = reader.RequiredColumn("trip_id");
  const int startColumn = reader.RequiredColumn("start_time");
  const int endColumn = reader.RequiredColumn("end_time");
  const int headwayColumn = reader.RequiredColumn("headway_secs");
  while (reader.Next()) {
    const int32_t* trip = Find(trips.indexOf, reader.Field(tripColumn));
    if (trip == nullptr) {
      log.Skip(reader, "unknown trip", reader.Field(tripColumn));
      continue;
    }
    const auto start = ParseGtfsTime(reader.Field(startColumn));
    const auto end = ParseGtfsTime(reader.Field(endColumn));
    if (!start || !end) {
      log.Skip(reader, "unreadable time", {});
      continue;
    }
    const auto headway = ParseGtfsCount(reader.Field(headwayColumn));
    if (!headway || *headway == 0) {
      log.Skip(reader, "unreadable headway_secs", reader.Field(headwayColumn));
      continue;
    }
    if (*trip >= 0) frequencies.push_back({*trip, *start, *end, *headway});
  }
  return frequencies;
}
