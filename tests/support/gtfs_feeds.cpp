// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gtfs_feeds.h"

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// Builds small GTFS feeds as in-memory tables and puts them out either as a folder of files or as
// the bytes of a zip archive. ManyRoutesFeed extends the feed that OneTripFeed makes, and both
// writers take the same map, so one feed can be tested in either form.
FeedTables OneTripFeed(int stations) {
  std::string stops = "stop_id,stop_name\n";
  std::string times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
  for (int k = 0; k < stations; ++k) {
    stops += "S" + std::to_string(k) + ",Station " + std::to_string(k) + "\n";
    times += "T1,08:00:00,08:00:00,S" + std::to_string(k) + "," + std::to_string(k) + "\n";
  }
  return {{"stops.txt", stops},
          {"routes.txt", "route_id,route_short_name,route_type\nR,Red,1\n"},
          {"trips.txt", "route_id,service_id,trip_id\nR,S,T1\n"},
          {"stop_times.txt", times}};
}

FeedTables ManyRoutesFeed(int routes) {
  FeedTables tables = OneTripFeed(2);
  std::string& table = tables["routes.txt"];
  // Counting starts at 1 because Red is already in the table: 3 routes add X0 and X1, while 1 or
  // less adds nothing.
  for (int r = 1; r < routes; ++r) table += "X" + std::to_string(r - 1) + ",X,2\n";
  return tables;
}

void WriteFeedFolder(const std::string& folder, const FeedTables& tables) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, content] : tables) {
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << content;
  }
}

std::string FeedZipBytes(const FeedTables& tables, const std::string& prefix, ZipMethod method) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot make a zip");
  // zip_close gives up the archive's hold on the buffer source, so a second reference is taken
  // here to read the bytes afterwards; zip_source_free ends it.
  zip_source_keep(target);
  for (const auto& [name, content] : tables) {
    // The last argument 0 leaves the memory with the caller: libzip reads the content as late as
    // zip_close, so `tables` must stay unchanged until then.
    zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index =
        zip_file_add(archive, (prefix + name).c_str(), data, ZIP_FL_OVERWRITE);
    if (method == ZipMethod::Store) {
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write a zip");
  std::string bytes;
  zip_source_open(target);
  // The position at the end is the size of the archive; the source is then rewound to be read from
  // its start.
  zip_source_seek(target, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(target);
  zip_source_seek(target, 0, SEEK_SET);
  bytes.resize(static_cast<size_t>(size));
  zip_source_read(target, bytes.data(), bytes.size());
  zip_source_close(target);
  zip_source_free(target);
  zip_error_fini(&error);
  return bytes;
}
