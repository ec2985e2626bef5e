// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/node_names.h"

namespace {

// The index of the "(" that starts the type part, or npos. The first character is never the
// separator, even when it is "(".
size_t Separator(std::string_view name) {
  return name.size() < 2 ? std::string_view::npos : name.find('(', 1);
}

}  // namespace

std::string_view NodeStation(std::string_view name) {
  const size_t separator = Separator(name);
  return separator == std::string_view::npos ? name : name.substr(0, separator - 1);
}

std::string_view NodeType(std::string_view name) {
  const size_t separator = Separator(name);
  if (separator == std::string_view::npos) return {};
  const std::string_view rest = name.substr(separator + 1);
  return rest.empty() ? rest : rest.substr(0, rest.size() - 1);
}

std::string SplitNodeName(std::string_view name, NamePart part) {
  return std::string(part == NamePart::Station ? NodeStation(name) : NodeType(name));
}
