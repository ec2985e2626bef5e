// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_tables.h"

// Sections: skipped rows / routes / service days and trips / stops / stop times / transfers /
// frequencies.

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>

#include "files/csv_reader.h"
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

constexpr const char* kWeekdayColumns[] = {"monday", "tuesday",  "wednesday", "thursday",
                                           "friday", "saturday", "sunday"};

// The service_ids that run on `date`: calendar.txt's weekday flag within its dates, then
// calendar_dates.txt's additions and removals of that day.
std::unordered_set<std::string> RunningServices(GtfsFeed& feed, int32_t date, SkipLog& log) {
  std::unordered_map<std::string, bool> runs;
  if (auto table = feed.OpenTable("calendar.txt")) {
    CsvReader reader(*table, "calendar.txt");
    const int service = reader.RequiredColumn("service_id");
    const int weekday = reader.RequiredColumn(kWeekdayColumns[GtfsWeekday(date)]);
    const int start = reader.RequiredColumn("start_date");
    const int end = reader.RequiredColumn("end_date");
    while (reader.Next()) {
      const auto from = ParseGtfsDate(reader.Field(start));
      const auto to = ParseGtfsDate(reader.Field(end));
      if (!from || !to) {
        log.Skip(reader, "unreadable date", {});
        continue;
      }
      const auto flag = ParseGtfsCount(reader.Field(weekday));
      if (!flag) {
        log.Skip(reader, "unreadable weekday flag", {});
        continue;
      }
      runs[std::string(reader.Field(service))] = *flag == 1 && *from <= date && date <= *to;
    }
  }
  if (auto table = feed.OpenTable("calendar_dates.txt")) {
    CsvReader reader(*table, "calendar_dates.txt");
    const int service = reader.RequiredColumn("service_id");
    const int day = reader.RequiredColumn("date");
    const int exception = reader.RequiredColumn("exception_type");
    while (reader.Next()) {
      const auto when = ParseGtfsDate(reader.Field(day));
      if (!when) {
        log.Skip(reader, "unreadable date", {});
        continue;
      }
      const auto type = ParseGtfsCount(reader.Field(exception));
      if (!type || (*type != 1 && *type != 2)) {
        log.Skip(reader, "unreadable exception_type", {});
        continue;
      }
      if (*when == date) runs[std::string(reader.Field(service))] = *type == 1;
    }
  }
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

RouteTable ReadRoutes(GtfsFeed& feed, const GtfsOptions& options, SkipLog& log) {
  // A feed of one agency may leave agency_id out of routes.txt.
  std::string onlyAgency;
  if (auto table = feed.OpenTable("agency.txt")) {
    CsvReader reader(*table, "agency.txt");
    const int id = reader.Column("agency_id");
    int rows = 0;
    while (reader.Next()) {
      ++rows;
      onlyAgency = reader.Field(id);
    }
    if (rows != 1) onlyAgency.clear();
  }

  auto table = RequiredTable(feed, "routes.txt");
  CsvReader reader(*table, "routes.txt");
  const int idColumn = reader.RequiredColumn("route_id");
  const int typeColumn = reader.RequiredColumn("route_type");
  const int shortColumn = reader.Column("route_short_name");
  const int longColumn = reader.Column("route_long_name");
  const int agencyColumn = reader.Column("agency_id");
  const int colourColumn = reader.Column("route_color");
  const int textColourColumn = reader.Column("route_text_color");
  RouteTable routes;
  while (reader.Next()) {
    const std::string_view id = reader.Field(idColumn);
    if (!AddId(routes.indexOf, id, -1, reader, log, "route_id")) continue;
    const auto type = ParseGtfsInteger(reader.Field(typeColumn));
    if (!type) {
      log.Skip(reader, "unreadable route_type", {});
      continue;
    }
    if (!InRanges(options.routeTypes, *type)) {
      ++routes.leftOutByType[*type];
      continue;
    }
    std::string_view agency = TrimGtfsField(reader.Field(agencyColumn));
    if (agency.empty()) agency = onlyAgency;
    if ((!options.routeIds.empty() && !Contains(options.routeIds, id)) ||
        (!options.agencyIds.empty() && !Contains(options.agencyIds, agency))) {
      ++routes.narrowedOut;
      continue;
    }
    std::string_view label = TrimGtfsField(reader.Field(shortColumn));
    if (label.empty()) label = TrimGtfsField(reader.Field(longColumn));
    if (label.empty()) label = id;
    routes.indexOf.find(id)->second = static_cast<int32_t>(routes.labels.size());
    routes.labels.push_back(GtfsLabel(label, kMaxLabelLength));
    routes.colours.push_back(GtfsColour(reader.Field(colourColumn)));
    routes.textColours.push_back(GtfsColour(reader.Field(textColourColumn)));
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

StopTable ReadStops(GtfsFeed& feed, SkipLog& log) {
  auto table = RequiredTable(feed, "stops.txt");
  CsvReader reader(*table, "stops.txt");
  const int idColumn = reader.RequiredColumn("stop_id");
  const int nameColumn = reader.RequiredColumn("stop_name");
  const int typeColumn = reader.Column("location_type");
  const int parentColumn = reader.Column("parent_station");
  const int latitudeColumn = reader.Column("stop_lat");
  const int longitudeColumn = reader.Column("stop_lon");
  StopTable stops;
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
    if (!AddId(stops.indexOf, id, static_cast<int32_t>(rows.size()), reader, log, "stop_id")) {
      continue;
    }
    rows.push_back({std::string(id), std::string(reader.Field(nameColumn)), *type == 1,
                    std::string(reader.Field(parentColumn)),
                    ParseGtfsPoint(reader.Field(latitudeColumn), reader.Field(longitudeColumn))});
  }

  // A stop belongs to its parent station when that is a station of the table; otherwise it is
  // a station itself. Stations are numbered in the order of their own rows.
  std::vector<int32_t> parentRow(rows.size(), -1);
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].station || rows[r].parent.empty()) continue;
    const int32_t* parent = Find(stops.indexOf, rows[r].parent);
    if (parent != nullptr && rows[*parent].station) parentRow[r] = *parent;
  }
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

}  // namespace

namespace {

// Rows of stop_times.txt read between two reports.
constexpr int64_t kRowsPerReport = 8192;

// Tells `progress` how much of the table the reader has had: kibibytes of all of them.
void ReportTableRead(const ReadAhead& table, ProgressSink progress) {
  const int64_t size = table.Size();
  if (!progress || size <= 0) return;
  progress(static_cast<int32_t>(std::min(table.handedOut(), size) >> 10),
           static_cast<int32_t>(std::max<int64_t>(size >> 10, 1)));
}

}  // namespace

StopTimes ReadStopTimes(GtfsFeed& feed, const TripTable& trips, const StopTable& stops,
                        SkipLog& log, ProgressSink progress) {
  // The largest table by far: unpacked on a thread of its own while it is parsed.
  ReadAhead table(RequiredTable(feed, "stop_times.txt"));
  CsvReader reader(table, "stop_times.txt");
  const int tripColumn = reader.RequiredColumn("trip_id");
  const int stopColumn = reader.RequiredColumn("stop_id");
  const int sequenceColumn = reader.RequiredColumn("stop_sequence");
  const int arrivalColumn = reader.RequiredColumn("arrival_time");
  const int departureColumn = reader.RequiredColumn("departure_time");
  const int pickupColumn = reader.Column("pickup_type");
  const int dropOffColumn = reader.Column("drop_off_type");

  constexpr int32_t unknownTrip = -2;
  ReadRows rows;
  RowBudget budget(kStopTimeBytes, kStopTimeBytesAtMost);
  int64_t rowsOfTrips = 0;
  // Rows come grouped by trip: look a trip up only when it changes.
  std::string lastTripId;
  int32_t lastTrip = unknownTrip;
  bool haveLast = false;
  for (int64_t read = 1; reader.Next(); ++read) {
    if (read % kRowsPerReport == 0) ReportTableRead(table, progress);
    const std::string_view tripId = reader.Field(tripColumn);
    if (!haveLast || tripId != lastTripId) {
      const int32_t* found = Find(trips.indexOf, tripId);
      lastTrip = found == nullptr ? unknownTrip : *found;
      lastTripId.assign(tripId);
      haveLast = true;
    }
    if (lastTrip == unknownTrip) {
      log.Skip(reader, "unknown trip", tripId);
      continue;
    }
    if (lastTrip < 0) continue;
    ++rowsOfTrips;
    // Passed through: neither boarding nor alighting.
    const uint8_t access = (IsOne(reader.Field(pickupColumn)) ? StopTimes::noPickup : 0) |
                           (IsOne(reader.Field(dropOffColumn)) ? StopTimes::noDropOff : 0);
    if (access == (StopTimes::noPickup | StopTimes::noDropOff)) continue;
    const int32_t* stop = Find(stops.indexOf, reader.Field(stopColumn));
    if (stop == nullptr) {
      log.Skip(reader, "unknown stop", reader.Field(stopColumn));
      continue;
    }
    const auto sequence = ParseGtfsCount(reader.Field(sequenceColumn));
    if (!sequence) {
      log.Skip(reader, "unreadable stop_sequence", reader.Field(sequenceColumn));
      continue;
    }
    const auto arrival = TimeField(reader.Field(arrivalColumn));
    const auto departure = TimeField(reader.Field(departureColumn));
    if (!arrival || !departure) {
      log.Skip(reader, "unreadable time", {});
      continue;
    }
    budget.Keep(reader);
    rows.trip.push_back(lastTrip);
    rows.sequence.push_back(static_cast<uint32_t>(*sequence));
    rows.station.push_back(stops.stationOf[*stop]);
    rows.arrival.push_back(*arrival);
    rows.departure.push_back(*departure);
    rows.access.push_back(access);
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
