// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/json_output.h"

#include "cli/text_output.h"
#include "text/cp1252.h"

Json NameJson(std::string_view name) {
  // The JSON library's dump() throws on invalid UTF-8, so the Windows-1252 bytes are converted
  // before they become a value.
  return Cp1252ToUtf8(name);
}

Json TimeJson(int32_t time) {
  if (time < 0) return nullptr;
  return time;
}

void WriteJson(TextOutput& out, const Json& value) {
  out << value.dump() << "\n";
}
