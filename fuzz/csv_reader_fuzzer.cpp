// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the CSV reader. The first byte picks the size of the blocks the table arrives in; the
// rest is the table. Read in those blocks and read whole, a table must give the same records,
// or the same refusal, which names a line the table has.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/csv_reader.h"
#include "fuzz_input.h"
#include "network/input_error.h"
#include "support/text_source.h"

namespace {

// The records as text (line, then fields), or the refusal.
std::string ReadAll(std::string_view text, size_t block) {
  TextSource source(std::string(text), block);
  std::string out;
  try {
    CsvReader reader(source, "t.txt");
    std::vector<int> columns;
    for (const char* name : {"a", "b", "c", "stop_id", "stop_name"}) {
      columns.push_back(reader.Column(name));
    }
    int64_t lastLine = 0;
    while (reader.Next()) {
      Check(reader.line() > lastLine, "records out of line order");
      lastLine = reader.line();
      out += std::to_string(reader.line());
      for (const int column : columns) {
        out += '\x1F';
        out += reader.Field(column);
      }
      out += '\x1E';
    }
  } catch (const InputError& error) {
    Check(error.where().rfind("t.txt line ", 0) == 0, "a refusal that names no line");
    const long line = std::stol(error.where().substr(11));
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    Check(line >= 1 && line <= lines, "a refusal names a line the table does not have");
    return std::string("refused ") + error.what() + "\x1E" + out;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t block = 1 + data[0] % 16;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string whole = ReadAll(text, text.size() + 1);
  const std::string blocks = ReadAll(text, block);
  Check(whole == blocks, "the blocks a table arrives in change what it reads");
  return 0;
}
