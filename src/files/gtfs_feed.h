// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "files/byte_source.h"

// The tables of a GTFS feed: a zip file of .txt tables, or a folder of them.
class GtfsFeed {
 public:
  virtual ~GtfsFeed() = default;
  // The table of that name ("stops.txt"), or nullptr when the feed has none. In a zip a table
  // in a subfolder is found too when the zip's top level has none of that name.
  virtual std::unique_ptr<ByteSource> OpenTable(const std::string& name) = 0;
};

// A folder is read as a folder of tables, anything else as a zip file. Throws InputError
// naming the path and the reason when it is neither readable folder nor zip.
std::unique_ptr<GtfsFeed> OpenGtfsFeed(const std::string& path);

// A zip file held in memory; the feed keeps its own copy of the bytes.
std::unique_ptr<GtfsFeed> OpenGtfsZipBytes(std::string_view bytes);
