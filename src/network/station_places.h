// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the stations of a network lie and how its types are coloured: what the network file
// itself does not hold, kept in a side file beside it.

struct StationPlace {
  std::string name;    // the station name as the network spells it (Windows-1252)
  std::string stopId;  // UTF-8; empty when the station comes from no timetable
  bool located = false;
  double latitude = 0;   // degrees north, WGS 84
  double longitude = 0;  // degrees east
};

struct TypeColours {
  std::string name;    // the type name as the network spells it (Windows-1252)
  std::string colour;  // six hexadecimal digits, or empty for none
  std::string textColour;
};

struct NetworkPlaces {
  std::vector<StationPlace> stations;
  std::vector<TypeColours> types;
};

// Whether `text` is a colour as timetables give them: exactly six hexadecimal digits.
bool IsHexColour(std::string_view text);

// Whether a latitude and a longitude are finite and within -90..90 and -180..180.
bool IsOnEarth(double latitude, double longitude);
