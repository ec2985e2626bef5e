// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/geojson_places.h"

// Sections: writing / reading / the file.

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "files/file.h"
#include "files/network_loading.h"
#include "network/input_error.h"
#include "network/network.h"
#include "network/node_names.h"
#include "text/cp1252.h"

namespace {

using Json = nlohmann::ordered_json;

// Side files beyond this are refused rather than read into memory: a network holds at most
// 32765 stations, whose features take a few hundred bytes each.
constexpr int64_t kMaxSideFileBytes = int64_t{64} << 20;

// --- Writing -------------------------------------------------------------------------------

Json LinesJson(const Network& network, const std::string& station) {
  Json lines = Json::array();
  const StationIndex& index = network.stations();
  // Find and NextInStation signal the end with a negative index, so a station the network does not
  // know gives an empty array. Nodes are not merged: two with the same line part are listed twice.
  for (int node = index.Find(station); node >= 0; node = index.NextInStation(node)) {
    lines.push_back(Cp1252ToUtf8(SplitNodeName(network.nodeNames[node], NamePart::Type)));
  }
  return lines;
}

Json FeatureJson(const Network& network, const StationPlace& place) {
  Json geometry = nullptr;
  if (place.located) {
    // GeoJSON puts the longitude first: longitude 13.4 and latitude 52.5 give [13.4,52.5]. The
    // library makes an object of the outer braces because each pair starts with a string, and an
    // array of the two numbers.
    geometry = {{"type", "Point"}, {"coordinates", {place.longitude, place.latitude}}};
  }
  Json properties = {{"name", Cp1252ToUtf8(place.name)}};
  if (!place.stopId.empty()) properties["stop_id"] = place.stopId;
  properties["lines"] = LinesJson(network, place.name);
  return {{"type", "Feature"}, {"geometry", geometry}, {"properties", properties}};
}

// Empty colours are left out rather than written as empty texts, so that ColourMember reads them
// back as empty without putting them through IsHexColour.
Json TypeJson(const TypeColours& type) {
  Json entry = {{"name", Cp1252ToUtf8(type.name)}};
  if (!type.colour.empty()) entry["route_color"] = type.colour;
  if (!type.textColour.empty()) entry["route_text_color"] = type.textColour;
  return entry;
}

// Feed ids are bytes as the feed had them; malformed UTF-8 is written as U+FFFD.
std::string Dump(const Json& value) {
  // The indent of -1 keeps each value on one line, which the layout of AppendArray depends on. The
  // default error handler would throw on malformed UTF-8.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes `items` as a JSON array, one item a line.
template <typename Item, typename ToJson>
void AppendArray(std::string& text, const std::vector<Item>& items, ToJson toJson) {
  text += "[";
  for (size_t i = 0; i < items.size(); ++i) {
    // The separator goes before the item so that no comma follows the last one; an empty list
    // gives just the two brackets on separate lines.
    text += i == 0 ? "\n  " : ",\n  ";
    text += Dump(toJson(items[i]));
  }
  text += "\n]";
}

// --- Reading -------------------------------------------------------------------------------

// Whether `value` is an object whose member "type" is the text `type`.
bool IsOfType(const Json& value, const char* type) {
  if (!value.is_object()) return false;
  const auto found = value.find("type");
  // is_string comes before get, which would throw the library's own type error for a number, and
  // ParseGeoJson does not translate that one into an InputError.
  return found != value.end() && found->is_string() && found->get<std::string>() == type;
}

std::string Where(const char* kind, size_t index) {
  return std::string(kind) + " " + std::to_string(index + 1);
}

// The string member `key` of `object` in Windows-1252: nothing when it is missing or null.
std::optional<std::string> TextMember(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) throw InputError(std::string("\"") + key + "\" is no text");
  return found->get<std::string>();
}

std::string ColourMember(const Json& object, const char* key) {
  const std::optional<std::string> colour = TextMember(object, key);
  if (!colour) return {};
  if (!IsHexColour(*colour)) {
    throw InputError(std::string("\"") + key + "\" is no colour of six hexadecimal digits");
  }
  return *colour;
}

void ReadPoint(const Json& geometry, StationPlace& place) {
  if (geometry.is_null()) return;
  if (!IsOfType(geometry, "Point")) {
    throw InputError("its geometry is no Point");
  }
  const auto coordinates = geometry.find("coordinates");
  // The order of the tests matters: elements are looked at only once the value is known to be an
  // array of at least two. Further elements, such as a height, are ignored.
  if (coordinates == geometry.end() || !coordinates->is_array() || coordinates->size() < 2 ||
      !(*coordinates)[0].is_number() || !(*coordinates)[1].is_number()) {
    throw InputError("its Point has no coordinates [longitude, latitude]");
  }
  place.longitude = (*coordinates)[0].get<double>();
  place.latitude = (*coordinates)[1].get<double>();
  if (!IsOnEarth(place.latitude, place.longitude)) {
    throw InputError("its coordinates lie beyond -180..180 degrees east or -90..90 north");
  }
  place.located = true;
}

// The "lines" member is not read, because GeoJsonText derives it afresh from the network's nodes.
// A missing geometry is treated like a null one: the place keeps its initial `located`.
StationPlace ReadFeature(const Json& feature) {
  if (!IsOfType(feature, "Feature")) {
    throw InputError("not a Feature");
  }
  const auto properties = feature.find("properties");
  if (properties == feature.end() || !properties->is_object()) {
    throw InputError("it has no properties");
  }
  const std::optional<std::string> name = TextMember(*properties, "name");
  if (!name || name->empty()) throw InputError("it has no \"name\"");
  StationPlace place;
  place.name = Utf8ToCp1252(*name);
  place.stopId = TextMember(*properties, "stop_id").value_or("");
  const auto geometry = feature.find("geometry");
  if (geometry != feature.end()) ReadPoint(*geometry, place);
  return place;
}

TypeColours ReadType(const Json& entry) {
  if (!entry.is_object()) throw InputError("not an object");
  const std::optional<std::string> name = TextMember(entry, "name");
  // Only a missing or null name is refused; unlike a station's name, a type's may be empty.
  if (!name) throw InputError("it has no \"name\"");
  return {Utf8ToCp1252(*name), ColourMember(entry, "route_color"),
          ColourMember(entry, "route_text_color")};
}

// Reads every element of the array member `key` with `read`; an error names the element.
template <typename Read>
auto ReadEach(const Json& collection, const char* key, const char* kind, Read read) {
  // decltype only asks for the return type of `read` without calling it, so the one template gives
  // lists of StationPlace and of TypeColours.
  std::vector<decltype(read(Json()))> items;
  const auto found = collection.find(key);
  // A missing list counts as an empty one. ParseGeoJson has already insisted on "features", so
  // this serves files without "types".
  if (found == collection.end()) return items;
  if (!found->is_array()) throw InputError(std::string("\"") + key + "\" is no list");
  for (size_t i = 0; i < found->size(); ++i) {
    try {
      items.push_back(read((*found)[i]));
    } catch (const InputError& error) {
      // `read` sees only its own element, so the position is added here: a failure at i = 2 among
      // the features is reported under "feature 3".
      throw error.At(Where(kind, i));
    }
  }
  return items;
}

std::string ReadAll(File& file) {
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const size_t got = file.Read(buffer, sizeof buffer);
    if (got == 0) break;
    text.append(buffer, got);
    // Checked after each piece, so the text exceeds the limit by at most one buffer of 64 KiB
    // before it is refused; exactly 67108864 bytes still pass.
    if (static_cast<int64_t>(text.size()) > kMaxSideFileBytes) {
      throw LoadError("it is larger than a side file can be (64 MiB)");
    }
  }
  // Read returns 0 on failure as well as at the end of the file, so only readError tells a
  // complete text from one cut short.
  if (file.readError() != 0) {
    throw LoadError(std::error_code(file.readError(), std::generic_category()).message());
  }
  return text;
}

}  // namespace

std::string GeoJsonText(const Network& network, const NetworkPlaces& places) {
  std::string text = "{\"type\": \"FeatureCollection\",\n\"types\": ";
  AppendArray(text, places.types, TypeJson);
  text += ",\n\"features\": ";
  AppendArray(text, places.stations,
              [&](const StationPlace& place) { return FeatureJson(network, place); });
  text += "\n}\n";
  return text;
}

NetworkPlaces ParseGeoJson(std::string_view text) {
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& error) {
    throw InputError("this is no JSON text", "byte " + std::to_string(error.byte));
  } catch (const Json::out_of_range&) {
    // A number beyond what a double holds: the reader names no byte for it.
    throw InputError("it holds a number too large to read");
  }
  if (!IsOfType(document, "FeatureCollection")) {
    throw InputError("this is no GeoJSON FeatureCollection");
  }
  if (!document.contains("features")) throw InputError("the FeatureCollection has no features");
  NetworkPlaces places;
  places.stations = ReadEach(document, "features", "feature", ReadFeature);
  places.types = ReadEach(document, "types", "types entry", ReadType);
  return places;
}

NetworkPlaces LoadPlacesFile(const std::string& path) {
  std::error_code ignored;
  // Some systems let a directory be opened for reading and fail only at the first read, so it is
  // refused beforehand. If the test itself fails, File::Open reports the reason.
  if (std::filesystem::is_directory(path, ignored)) {
    throw LoadError(std::make_error_code(std::errc::is_a_directory));
  }
  std::optional<File> file = File::Open(path, File::Mode::Read);
  if (!file) throw LoadError(std::error_code(errno, std::generic_category()));
  const std::string text = ReadAll(*file);
  try {
    return ParseGeoJson(text);
  } catch (const InputError& error) {
    throw LoadError(error.where().empty() ? error.message()
                                          : error.where() + ": " + error.message());
  }
}

std::string SideFilePath(const std::string& networkPath) {
  // Only the last extension is replaced: "city.v2.NTW" gives "city.v2.geojson", and plain "city"
  // gets the ending added. "city.NTW" and "city.SCR" therefore share one side file.
  return std::filesystem::path(networkPath).replace_extension(".geojson").string();
}
