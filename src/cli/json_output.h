// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

class TextOutput;

// JSON objects keep their keys in the order they were set.
using Json = nlohmann::ordered_json;

// A name of the network (Windows-1252) as a JSON string (UTF-8).
Json NameJson(std::string_view name);

// A time in seconds, or null for TravelTimes::kUnreached (any negative value).
Json TimeJson(int32_t time);

// `value` on one line, compact, followed by a line end.
void WriteJson(TextOutput& out, const Json& value);
