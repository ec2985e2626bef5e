// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "files/gtfs_options.h"

// The service day on which the most trips of the routes `options` choose run (YYYYMMDD, the
// earliest of equals), or 0 when calendar.txt and calendar_dates.txt name no such day.
int32_t BusiestServiceDate(const std::string& path, const GtfsOptions& options);
