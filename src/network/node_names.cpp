#include "network/node_names.h"

std::string SplitNodeName(std::string_view name, NamePart part) {
  // The first character is never the separator, even when it is "(".
  const size_t separator = name.size() < 2 ? std::string_view::npos : name.find('(', 1);
  if (separator == std::string_view::npos) {
    return part == NamePart::Station ? std::string(name) : std::string();
  }
  if (part == NamePart::Station) return std::string(name.substr(0, separator - 1));
  const std::string_view rest = name.substr(separator + 1);
  return rest.empty() ? std::string() : std::string(rest.substr(0, rest.size() - 1));
}
