// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

// A small GTFS feed as its tables: file name -> content.
using FeedTables = std::map<std::string, std::string>;

// One subway trip (route Red, trip T1) through `stations` stations "Station 0", "Station 1"...,
// all at 08:00: a feed of as many nodes as stations.
FeedTables OneTripFeed(int stations);

// OneTripFeed(2) with `routes` rail routes: Red and routes X0, X1... without trips.
FeedTables ManyRoutesFeed(int routes);

// Writes the tables as files of a folder (created when missing).
void WriteFeedFolder(const std::string& folder, const FeedTables& tables);
enum class ZipMethod { Deflate, Store };

// The bytes of a zip file that holds the tables; under `prefix` ("feed/") when one is given.
std::string FeedZipBytes(const FeedTables& tables, const std::string& prefix = "",
                         ZipMethod method = ZipMethod::Deflate);
