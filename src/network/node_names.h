// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A node name is a station name, a space and the type part in parentheses: "Elm Road (Blue)".

enum class NamePart { Station = 0, Type = 1 };

// The station name or the type part of a node name. The separator is the first "(" at index 1
// or later; the character before it (normally the space) and the last character of the name
// (normally ")") are dropped. Without a separator the station name is the whole name and the
// type part is empty.
std::string SplitNodeName(std::string_view name, NamePart part);

// SplitNodeName(name, NamePart::Station) as a view into `name`, for look-ups over many nodes.
std::string_view NodeStation(std::string_view name);
// SplitNodeName(name, NamePart::Type) as a view into `name`.
std::string_view NodeType(std::string_view name);
